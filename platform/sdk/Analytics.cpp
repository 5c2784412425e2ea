/*
 * Turns events and user-property changes into lines of one file. Track and TrackOrdered meet in
 * WriteEvent, which merges the super, dynamic and own properties and writes the text by hand; the
 * User calls update user_ and go through WriteUser, which builds a JSON object from Line(). Both
 * paths stamp the current distinct id, account and time. Super properties and timers must be set
 * before the event they are meant for, while user_ is kept in memory and does not feed into
 * events.
 */
#include "platform/sdk/Analytics.h"

#include <filesystem>

#include "platform/android/DeviceId.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/JsonWrite.h"

namespace platform {
namespace {
std::string FilePath(const std::string& folder) {
  const std::string& base = folder.empty() ? Application::persistentDataPath() : folder;
  // Empty when neither the folder nor the persistent data path is known.
  return base.empty() ? std::string() : (std::filesystem::path(base) / "analytics.jsonl").string();
}

// An object to merge, or null when `j` is unusable (logged).
const nlohmann::json* AsObject(const nlohmann::json& j, const char* what) {
  // Static, so the pointer stays valid after the return. Null counts as an empty object; otherwise
  // the result points at `j` itself, which must outlive its use.
  static const nlohmann::json empty = nlohmann::json::object();
  if (j.is_null()) return &empty;
  if (!j.is_object()) {
    Log::Warning(std::string("analytics: ") + what + " are not a JSON object; left out");
    return nullptr;
  }
  return &j;
}
}  // namespace

Analytics::Analytics(const std::string& dataFolder) : file_(FilePath(dataFolder)) {
  deviceId_ = DeviceId::Get();
  distinctId_ = deviceId_;
}

void Analytics::Identify(const std::string& distinctId) {
  if (distinctId.empty()) {
    Log::Warning("analytics: Identify with an empty id ignored");
    return;
  }
  distinctId_ = distinctId;
}

void Analytics::Login(const std::string& accountId) { accountId_ = accountId; }
// Only the account goes; the distinct id set by Identify stays.
void Analytics::Logout() { accountId_.clear(); }

// Used for user lines only. WriteEvent writes the same fields by hand, so a field added here has
// to be added there too.
nlohmann::json Analytics::Line() const {
  nlohmann::json line = nlohmann::json::object();
  line["time"] = Time::Now();
  line["distinct_id"] = distinctId_;
  if (!accountId_.empty()) line["account_id"] = accountId_;
  return line;
}

void Analytics::Track(const std::string& event, const nlohmann::json& properties) {
  // For unusable properties AsObject gives null, and the event still goes out with the super
  // properties alone.
  WriteEvent(event, AsObject(properties, "event properties"), nullptr);
}

void Analytics::TrackOrdered(const std::string& event, const nlohmann::ordered_json& properties) {
  WriteEvent(event, nullptr, &properties);
}

// Written straight as text: an event goes out on many a frame, and building the line as JSON objects
// first (a copy of every super property, then the whole line serialised a code point at a time)
// cost several times the rest. `entries_` and `line_` keep their room from one event to the next.
void Analytics::WriteEvent(const std::string& event, const nlohmann::json* properties,
                           const nlohmann::ordered_json* ordered) {
  if (event.empty()) {
    Log::Warning("analytics: Track without an event name ignored");
    return;
  }
  // Later sources win; a key keeps the place where it first came.
  entries_.clear();
  // Stores a view of the key and a pointer to the value, not copies, so each source must stay
  // alive and unchanged until the line is written. For example, super properties a=1, b=2 and an
  // event with b=3, c=4 give a=1, b=3, c=4.
  const auto put = [this](std::string_view key, Entry::Value value) {
    for (Entry& e : entries_) {
      if (e.key == key) {
        e.value = value;
        return;
      }
    }
    entries_.push_back({key, value});
  };
  if (super_.is_object())
    for (auto it = super_.begin(); it != super_.end(); ++it) put(it.key(), &*it);
  // Declared outside the block because entries_ points into it until the end. If the function
  // throws, it stays null, which AsObject treats as empty, so the event is still written.
  nlohmann::json dyn;
  if (dynamic_) {
    try {
      dyn = dynamic_();
    } catch (...) {
      Log::Error("analytics: the dynamic super properties failed");
    }
    if (const auto* d = AsObject(dyn, "dynamic super properties"))
      for (auto it = d->begin(); it != d->end(); ++it) put(it.key(), &*it);
  }
  if (properties != nullptr) {
    for (auto it = properties->begin(); it != properties->end(); ++it) put(it.key(), &*it);
  } else if (ordered != nullptr && ordered->is_object()) {
    for (auto it = ordered->begin(); it != ordered->end(); ++it) put(it.key(), &*it);
  } else if (ordered != nullptr && !ordered->is_null()) {
    Log::Warning("analytics: event properties are not a JSON object; left out");
  }
  const double now = Time::Now();
  double duration = 0;
  // A timer serves one event: started at 10.0 and tracked at 12.5, it gives 2.5 and is erased.
  // Being put last, "$duration" replaces a property of the same name. `duration` sits outside the
  // block because the entry keeps its address.
  if (auto it = timed_.find(event); it != timed_.end()) {
    duration = now - it->second;
    timed_.erase(it);
    put("$duration", &duration);
  }
  // The keys of Line() in its (sorted) order, then the event's.
  line_.clear();
  line_ += '{';
  if (!accountId_.empty()) {
    line_ += "\"account_id\":";
    JsonWrite::AppendString(line_, accountId_);
    line_ += ',';
  }
  line_ += "\"distinct_id\":";
  JsonWrite::AppendString(line_, distinctId_);
  line_ += ",\"time\":";
  JsonWrite::AppendNumber(line_, now);
  line_ += ",\"event\":";
  JsonWrite::AppendString(line_, event);
  line_ += ",\"properties\":{";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) line_ += ',';
    JsonWrite::AppendString(line_, entries_[i].key);
    line_ += ':';
    // The pointer type held in the variant picks the AppendEntry overload.
    std::visit([this](const auto* value) { AppendEntry(*value); }, entries_[i].value);
  }
  line_ += "}}\n";
  file_.AppendLine(line_);
}

void Analytics::AppendEntry(const nlohmann::json& value) { JsonWrite::Append(line_, value); }
void Analytics::AppendEntry(const nlohmann::ordered_json& value) { JsonWrite::Append(line_, value); }
void Analytics::AppendEntry(double value) { JsonWrite::AppendNumber(line_, value); }

// A second call for the same event before it is tracked restarts the timer.
void Analytics::TimeEvent(const std::string& event) { timed_[event] = Time::Now(); }

void Analytics::SetSuperProperties(const nlohmann::json& properties) {
  // The merge is shallow: a nested object under an existing key is replaced whole.
  if (const auto* p = AsObject(properties, "super properties")) super_.update(*p);
}
void Analytics::UnsetSuperProperty(const std::string& key) { super_.erase(key); }
// Has to be an empty object and not null, since erasing by key throws on a null value.
void Analytics::ClearSuperProperties() { super_ = nlohmann::json::object(); }

bool Analytics::WriteUser(const char* type, const nlohmann::json& properties) {
  nlohmann::json line = Line();
  line["type"] = type;
  line["properties"] = properties;
  return file_.Append(line);
}

void Analytics::UserSet(const nlohmann::json& properties) {
  const auto* p = AsObject(properties, "user properties");
  if (!p) return;
  user_.update(*p);
  WriteUser("user_set", *p);
}

void Analytics::UserSetOnce(const nlohmann::json& properties) {
  const auto* p = AsObject(properties, "user properties");
  if (!p) return;
  // Known keys keep their value in user_, but the line written below carries all the properties
  // given.
  for (const auto& [key, value] : p->items())
    if (!user_.contains(key)) user_[key] = value;
  WriteUser("user_set_once", *p);
}

void Analytics::UserAdd(const nlohmann::json& properties) {
  const auto* p = AsObject(properties, "user properties");
  if (!p) return;
  // Collects the accepted amounts, not the totals: adding 3 to a stored 5 leaves 8 in user_ and
  // writes 3. Adding 0.5 to that 8 gives 8.5, and the property stays a floating-point number from
  // then on.
  nlohmann::json applied = nlohmann::json::object();
  for (const auto& [key, value] : p->items()) {
    if (!value.is_number()) {
      Log::Warning("analytics: UserAdd of " + key + " is not a number; skipped");
      continue;
    }
    auto it = user_.find(key);
    if (it != user_.end() && !it->is_number()) {
      Log::Warning("analytics: UserAdd to " + key + ", which is not a number; skipped");
      continue;
    }
    // Whole numbers stay whole, so counters read as counters.
    if (value.is_number_integer() && (it == user_.end() || it->is_number_integer()))
      user_[key] = (it == user_.end() ? int64_t{0} : it->get<int64_t>()) + value.get<int64_t>();
    else
      user_[key] = (it == user_.end() ? 0.0 : it->get<double>()) + value.get<double>();
    applied[key] = value;
  }
  // When every value was skipped, or none was given, no line is written.
  if (!applied.empty()) WriteUser("user_add", applied);
}

}  // namespace platform
