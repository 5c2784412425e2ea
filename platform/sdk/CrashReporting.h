#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

// The crash reporting stand-in: it only records what it was told. The key is
// kept to say whether one was given, never logged or shown.
class CrashReporting {
 public:
  void Init(const std::string& key, const std::string& version,
            const nlohmann::json& options = nlohmann::json::object());
  bool initialized() const { return initialized_; }
  bool hasKey() const { return !key_.empty(); }
  const std::string& version() const { return version_; }
  const nlohmann::json& options() const { return options_; }

  void SetUserId(const std::string& id) { userId_ = id; }
  const std::string& userId() const { return userId_; }
  // A handled error worth a report; kept in order.
  void RecordError(const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  bool initialized_ = false;
  std::string key_;
  std::string version_;
  std::string userId_;
  nlohmann::json options_ = nlohmann::json::object();
  std::vector<std::string> errors_;
};

}  // namespace platform
