#include "platform/sdk/SdkSettings.h"

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"
#include "platform/resources/Resources.h"

namespace platform {

nlohmann::json SdkSettings::Load() {
  auto j = Resources::LoadJson("settings/sdk.json");
  // Valid JSON of another kind, such as an array, is treated like a missing file.
  if (!j || !j->is_object()) {
    Log::Warning("sdk: no usable settings/sdk.json; the stand-ins use their defaults");
    return nlohmann::json::object();
  }
  return *j;
}

nlohmann::json SdkSettings::Section(const nlohmann::json& all, std::string_view name) {
  return JsonRead::Object(all, name);
}

}  // namespace platform
