#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/JsonlFile.h"

namespace platform {

// The event analytics stand-in. Every Track and user-property operation is
// one line of <data folder>/analytics.jsonl:
//   {"event": name, "properties": {...}, "time": Time::Now(), "distinct_id": id}
//   {"type": "user_set" | "user_set_once" | "user_add", "properties": {...}, "time": ..., "distinct_id": ...}
// Event properties win over dynamic super properties, which win over static ones.
class Analytics {
 public:
  using DynamicProperties = std::function<nlohmann::json()>;

  // Empty: Application::persistentDataPath() at construction.
  explicit Analytics(const std::string& dataFolder = "");

  // The device id until Identify names someone else.
  const std::string& distinctId() const { return distinctId_; }
  const std::string& deviceId() const { return deviceId_; }
  void Identify(const std::string& distinctId);
  // The account of a logged-in player, added to every line from now on.
  void Login(const std::string& accountId);
  void Logout();
  const std::string& accountId() const { return accountId_; }

  // Properties that are not an object (or null) are logged and left out.
  void Track(const std::string& event, const nlohmann::json& properties = nlohmann::json::object());
  // The same with the event's own properties kept in the order given (after the super properties).
  void TrackOrdered(const std::string& event, const nlohmann::ordered_json& properties);
  // The next Track of `event` gets "$duration": seconds since this call.
  void TimeEvent(const std::string& event);

  void SetSuperProperties(const nlohmann::json& properties);  // merged into the current ones
  void UnsetSuperProperty(const std::string& key);
  void ClearSuperProperties();
  const nlohmann::json& superProperties() const { return super_; }
  void SetDynamicSuperProperties(DynamicProperties fn) { dynamic_ = std::move(fn); }

  void UserSet(const nlohmann::json& properties);
  // Only keys not set before take effect.
  void UserSetOnce(const nlohmann::json& properties);
  // Adds numbers to numeric properties (a missing one counts as 0); other values are skipped.
  void UserAdd(const nlohmann::json& properties);
  const nlohmann::json& userProperties() const { return user_; }

  const std::string& path() const { return file_.path(); }

 private:
  // `properties` (an object) or `ordered` (anything; only an object is used) are the event's own.
  void WriteEvent(const std::string& event, const nlohmann::json* properties,
                  const nlohmann::ordered_json* ordered);
  void AppendEntry(const nlohmann::json& value);
  void AppendEntry(const nlohmann::ordered_json& value);
  void AppendEntry(double value);
  bool WriteUser(const char* type, const nlohmann::json& properties);
  nlohmann::json Line() const;

  JsonlFile file_;
  std::string deviceId_;
  std::string distinctId_;
  std::string accountId_;
  nlohmann::json super_ = nlohmann::json::object();
  DynamicProperties dynamic_;
  nlohmann::json user_ = nlohmann::json::object();
  std::map<std::string, double> timed_;  // event -> Time::Now() at TimeEvent
  // One property of the line being written: its key and value live in the sources for the write.
  struct Entry {
    using Value = std::variant<const nlohmann::json*, const nlohmann::ordered_json*, const double*>;
    std::string_view key;
    Value value;
  };
  std::vector<Entry> entries_;
  std::string line_;
};

}  // namespace platform
