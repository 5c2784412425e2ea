#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/sdk/JsonlFile.h"
#include "platform/sdk/SimulatedService.h"

namespace platform {

// The install attribution stand-in. After Start, the listener gets the
// conversion data as JSON text once `conversionDelaySeconds` have passed
// ({"af_status": "Organic"} unless the settings say otherwise), or never when
// the settings say "never". Events are appended to <data folder>/attribution.jsonl.
class Attribution : public SimulatedService {
 public:
  struct Settings {
    std::optional<double> conversionDelaySeconds = 2.0;  // nullopt: never
    nlohmann::json conversionData = {{"af_status", "Organic"}};
    // The "attribution" section of sdk.json; "conversionDelaySeconds": "never" withholds the data.
    static Settings FromJson(const nlohmann::json& section);
  };
  struct Listener {
    std::function<void(const std::string& conversionJson)> onConversionData = nullptr;
    std::function<void(const std::string& error)> onConversionFailed = nullptr;
  };

  // Empty data folder: Application::persistentDataPath() at construction.
  Attribution() : Attribution(Settings()) {}
  explicit Attribution(Settings settings, const std::string& dataFolder = "");

  void SetDebug(bool on) { debug_ = on; }
  bool debug() const { return debug_; }
  // Once; a second Start is ignored. An empty key fails the conversion.
  void Start(const std::string& devKey, Listener listener);
  bool started() const { return started_; }
  void SetCustomerUserId(const std::string& id) { customerUserId_ = id; }
  const std::string& customerUserId() const { return customerUserId_; }
  void LogEvent(const std::string& name, const std::map<std::string, std::string>& values = {});

  const std::string& path() const { return file_.path(); }

 private:
  Settings settings_;
  JsonlFile file_;
  bool debug_ = false;
  bool started_ = false;
  std::string customerUserId_;
};

}  // namespace platform
