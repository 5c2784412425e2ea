/*
 * Holds the scheduled notifications in memory and mirrors them to one JSON file. The constructor
 * settles the path and loads the earlier list; after that a change edits pending_ first and then
 * calls Save, which writes the whole list. Send and ReplaceChannel take their edit back when Save
 * fails, so a nonzero id from them stands for something that reached the file. Created channels
 * are held in memory only and have to be created again in each run.
 */
#include "platform/sdk/Notifications.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/resources/JsonRead.h"

namespace platform {

Notifications::Notifications(const std::string& dataFolder) {
  const std::string& base = dataFolder.empty() ? Application::persistentDataPath() : dataFolder;
  // path_ then stays empty, which makes Save return false, so Send answers 0 for the whole life of
  // the object.
  if (base.empty()) {
    Log::Warning("notifications: no data folder; scheduled notifications are not kept");
    return;
  }
  path_ = (std::filesystem::path(base) / "notifications.json").string();
  LoadFile();
}

void Notifications::LoadFile() {
  auto text = Files::ReadFile(path_);
  if (!text) return;  // nothing scheduled yet
  auto j = JsonText::Parse(*text, path_);
  if (j.is_discarded() || !j.is_array()) {
    // Kept aside rather than overwritten by the next Send.
    const std::string aside = path_ + ".corrupt";
    Log::Error("notifications: " + path_ + " is not a JSON array; moved to " + aside);
    Files::Move(path_, aside);
    return;
  }
  for (const auto& e : j) {
    Notification n;
    // The bounds span all of int64_t, so it is the check below, not the read, that decides which
    // ids are accepted.
    n.id =
        JsonRead::Int(e, "id", 0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    n.title = JsonRead::String(e, "title");
    n.text = JsonRead::String(e, "text");
    n.fireTime = JsonRead::Number(e, "fireTime", 0);
    n.channel = JsonRead::String(e, "channel", "default");
    // Send returns 0 for a failure, so 0 can't name a notification; an entry without a positive id
    // is skipped.
    if (n.id <= 0) continue;
    // Keeps new ids clear of loaded ones: after ids 3 and 7, the next is 8, whatever their order
    // in the file.
    nextId_ = std::max(nextId_, n.id + 1);
    pending_.push_back(std::move(n));
  }
}

bool Notifications::Save() {
  if (path_.empty()) return false;
  nlohmann::json arr = nlohmann::json::array();
  for (const auto& n : pending_)
    arr.push_back({{"id", n.id},
                   {"title", n.title},
                   {"text", n.text},
                   {"fireTime", n.fireTime},
                   {"channel", n.channel}});
  Files::MakeDirs(std::filesystem::path(path_).parent_path());
  // The replace handler matters here: with the default one, dump throws on text that is not UTF-8.
  return Files::AtomicWrite(path_, arr.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

int64_t Notifications::Send(const std::string& title, const std::string& text, double fireTimeEpochSeconds,
                            const std::string& channel) {
  // The library writes NaN and infinity as null, so such a time would be lost on the next load.
  if (!std::isfinite(fireTimeEpochSeconds)) {
    Log::Warning("notifications: a notification without a valid fire time was dropped");
    return 0;
  }
  if (!HasChannel(channel) && channel != "default" && !channel.empty())
    Log::Warning("notifications: the channel \"" + channel + "\" was never created; \"" + title +
                 "\" would not show");
  // A failed Save does not give the id back, so the next Send skips one number. ReplaceChannel, in
  // contrast, restores nextId_.
  Notification n{nextId_++, title, text, fireTimeEpochSeconds, channel.empty() ? "default" : channel};
  pending_.push_back(n);
  if (!Save()) {
    pending_.pop_back();
    Log::Error("notifications: cannot keep \"" + title + "\"");
    return 0;
  }
  return n.id;
}

std::vector<int64_t> Notifications::ReplaceChannel(const std::string& channel,
                                                   const std::vector<Request>& requests) {
  const std::string kept = channel.empty() ? "default" : channel;
  if (!requests.empty() && !HasChannel(channel) && kept != "default")
    Log::Warning("notifications: the channel \"" + channel + "\" was never created; " +
                 std::to_string(requests.size()) + " notifications would not show");
  // The snapshot and firstId must be taken before the erase below, since they are what a failed
  // Save goes back to.
  std::vector<Notification> before = pending_;
  const int64_t firstId = nextId_;
  const size_t dropped = std::erase_if(pending_, [&](const Notification& n) { return n.channel == kept; });
  size_t added = 0;
  std::vector<int64_t> ids;
  ids.reserve(requests.size());
  for (const Request& r : requests) {
    if (!std::isfinite(r.fireTime)) {
      Log::Warning("notifications: a notification without a valid fire time was dropped");
      // The 0 holds the request's place, keeping ids parallel to requests: with nextId_ at 5, fire
      // times 100, NaN and 200 give 5, 0 and 6.
      ids.push_back(0);
      continue;
    }
    ids.push_back(nextId_);
    pending_.push_back({nextId_++, r.title, r.text, r.fireTime, kept});
    ++added;
  }
  // Can be reached with requests present if none had a valid fire time; ids then holds only zeros.
  if (dropped == 0 && added == 0) return ids;  // the file already holds this
  if (!Save()) {
    pending_ = std::move(before);
    nextId_ = firstId;
    Log::Error("notifications: cannot keep the " + std::to_string(requests.size()) +
               " notifications of the channel \"" + kept + "\"");
    // Overwrites the ids in place, so the caller still gets one entry per request.
    std::fill(ids.begin(), ids.end(), 0);
  }
  return ids;
}

void Notifications::Cancel(int64_t id) {
  auto before = pending_.size();
  std::erase_if(pending_, [id](const Notification& n) { return n.id == id; });
  // An unknown id leaves the size unchanged and costs no write.
  if (pending_.size() != before) Save();
}

void Notifications::CancelChannel(const std::string& channel) {
  auto before = pending_.size();
  std::erase_if(pending_, [&](const Notification& n) { return n.channel == channel; });
  if (pending_.size() != before) Save();
}

void Notifications::CreateChannel(const std::string& channel) {
  // Creating a channel twice keeps a single entry. The name "default" needs no creation, since
  // Send and ReplaceChannel exempt it from their warning.
  if (channel.empty() || HasChannel(channel)) return;
  channels_.push_back(channel);
  Log::Info("notifications: channel \"" + channel + "\" created");
}

bool Notifications::HasChannel(const std::string& channel) const {
  return std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
}

void Notifications::CancelAll() {
  // nextId_ is left as it is, so ids cancelled here are not handed out again in the same run.
  pending_.clear();
  if (!path_.empty()) Save();
}

}  // namespace platform
