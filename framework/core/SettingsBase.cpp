/*
 * Does the part of settings loading that needs no concrete type: parsing the asset and filling an
 * object the caller made. A missing asset gives none without a log here, while bad JSON and
 * unreadable fields are logged with the path.
 */
#include "framework/core/SettingsBase.h"

#include "framework/res/BuiltinAssets.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Corlane {

std::optional<JsonFields::Json> SettingsBase::LoadJson(const std::string& path) {
  auto asset = Res::BuiltinAssets::Load(path);
  if (!asset) return std::nullopt;
  auto json = platform::JsonText::Parse<JsonFields::Json>(asset->text, "settings: " + path);
  if (json.is_discarded() || !json.is_object()) {
    platform::Log::Error("settings: " + path + " is not a JSON object");
    return std::nullopt;
  }
  return json;
}

bool SettingsBase::Fill(SettingsBase& settings, const JsonFields::Json& json, const std::string& path) {
  const std::string error = JsonFields::Read(json, settings);
  if (!error.empty()) {
    platform::Log::Error("settings: " + path + " is malformed: " + error);
    return false;
  }
  return true;
}

}  // namespace Corlane
