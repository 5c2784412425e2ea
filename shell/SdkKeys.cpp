/*
 * Reads the SDK settings asset into one cached object for the whole process. Get() loads it when
 * the cache is empty and hands out a reference into the cache; Override() fills the cache
 * directly, so Get() then skips the asset until Reload() empties it.
 */
#include "shell/SdkKeys.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"
#include "platform/resources/Resources.h"

namespace Plonq {

namespace {
// A static inside a function is made on the first call, so the cache is ready even for a caller
// that runs during static initialisation.
std::optional<SdkKeys>& Cached() {
  static std::optional<SdkKeys> keys;
  return keys;
}
}  // namespace

SdkKeys SdkKeys::Load() {
  using platform::JsonRead;
  SdkKeys k;
  auto json = platform::Resources::LoadJson(kAssetPath);
  if (!json || !json->is_object()) {
    platform::Log::Error(std::string("SDK keys: no usable ") + kAssetPath + "; the SDKs start without keys");
    // Get() caches this default object too, so a missing asset is logged once and not tried again
    // before Reload().
    return k;
  }
  const auto& j = *json;
  k.showLog = JsonRead::Bool(j, "showLog", k.showLog);
  k.showSdkLog = JsonRead::Bool(j, "showSdkLog", k.showSdkLog);
  k.attributionDevKey = JsonRead::String(j, "attributionDevKey");
  k.secondaryAdAppKey = JsonRead::String(j, "secondaryAdAppKey");
  k.crashSdkKey = JsonRead::String(j, "crashSdkKey");
  k.adSdkKey = JsonRead::String(j, "adSdkKey");
  k.ivAdUnitId = JsonRead::String(j, "ivAdUnitId");
  k.rvAdUnitId = JsonRead::String(j, "rvAdUnitId");
  k.bannerAdUnitId = JsonRead::String(j, "bannerAdUnitId");
  k.socialAppId = JsonRead::String(j, "socialAppId");
  k.adTrackEvent = JsonRead::String(j, "adTrackEvent", k.adTrackEvent);
  k.analyticsBundleId = JsonRead::String(j, "analyticsBundleId");
  const auto a = JsonRead::Object(j, "attribution");
  k.attribution.devKey = JsonRead::String(a, "devKey");
  k.attribution.appID = JsonRead::String(a, "appID");
  k.attribution.isDebug = JsonRead::Bool(a, "isDebug", k.attribution.isDebug);
  k.attribution.getConversionData = JsonRead::Bool(a, "getConversionData", k.attribution.getConversionData);
  k.attribution.startEvent = JsonRead::String(a, "startEvent", k.attribution.startEvent);
  k.attribution.getUniqueIdUrl = JsonRead::String(a, "getUniqueIdUrl");
  k.attribution.getJundgeUrl = JsonRead::String(a, "getJundgeUrl");
  // An empty wire name would make every ad-tracking event unsendable.
  if (k.adTrackEvent.empty()) k.adTrackEvent = "AdTrack";
  // The fallback passed to the reader is not enough: an entry that is present but empty ends up
  // here.
  if (k.attribution.startEvent.empty()) k.attribution.startEvent = "app_start";
  return k;
}

const SdkKeys& SdkKeys::Get() {
  auto& c = Cached();
  if (!c) c = Load();
  return *c;
}

void SdkKeys::Override(const SdkKeys& keys) { Cached() = keys; }

// Destroys the cached object, so a reference from an earlier Get() must not be used afterwards.
void SdkKeys::Reload() { Cached().reset(); }

}  // namespace Plonq
