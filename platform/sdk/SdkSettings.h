#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

// assets/settings/sdk.json: one object per stand-in ("ads", "analytics",
// "attribution", "social", "review", "crashReporting"). Keys and ids in it are
// what the game passes to the stand-ins; they are never logged.
class SdkSettings {
 public:
  // The whole file; an empty object (and a log) when it is missing or malformed.
  static nlohmann::json Load();
  // One section of `all`; an empty object when absent.
  static nlohmann::json Section(const nlohmann::json& all, std::string_view name);
};

}  // namespace platform
