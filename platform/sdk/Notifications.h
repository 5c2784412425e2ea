#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The local notifications stand-in: scheduled notifications are kept in
// <data folder>/notifications.json, a JSON array rewritten whole through a
// temporary file and a rename on every change, so it is never half written.
// The file is read back on construction, as a phone keeps them across runs.
class Notifications {
 public:
  struct Notification {
    int64_t id = 0;
    std::string title;
    std::string text;
    double fireTime = 0;  // epoch seconds
    std::string channel;
  };

  // Empty: Application::persistentDataPath() at construction.
  explicit Notifications(const std::string& dataFolder = "");

  // The id of the scheduled notification; 0 (and a log) when it cannot be kept.
  int64_t Send(const std::string& title, const std::string& text, double fireTimeEpochSeconds,
               const std::string& channel = "default");
  struct Request {
    std::string title;
    std::string text;
    double fireTime = 0;  // epoch seconds
  };
  // Drops every pending notification of `channel` ("" is "default") and schedules `requests` on it, with one
  // write of the file: the same file as CancelChannel and a Send of each, kept whole or not at all. The ids
  // in the order of `requests`, 0 for one without a valid fire time; when the file cannot be written, all 0
  // and nothing pending changes.
  std::vector<int64_t> ReplaceChannel(const std::string& channel, const std::vector<Request>& requests);
  void Cancel(int64_t id);
  // Drops every pending notification of one channel.
  void CancelChannel(const std::string& channel);
  void CancelAll();
  // A notification on a channel the app never created is kept but would not show on a phone.
  void CreateChannel(const std::string& channel);
  bool HasChannel(const std::string& channel) const;
  const std::vector<Notification>& pending() const { return pending_; }
  const std::string& path() const { return path_; }

 private:
  bool Save();
  void LoadFile();

  std::string path_;
  std::vector<Notification> pending_;
  std::vector<std::string> channels_;
  int64_t nextId_ = 1;
};

}  // namespace platform
