#pragma once
#include <string>

namespace Plonq {

// The build's keys and ad unit ids of the outside SDKs, from the settings
// asset settings/shell_sdk.json. Read once, on first use; a missing or broken
// asset leaves every value empty (logged), so the SDKs start without keys
// rather than the game failing. The values are never logged.
class SdkKeys {
 public:
  struct Attribution {
    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;
    // Wire name of the analytics start event sent when attribution starts.
    std::string startEvent = "app_start";
    std::string getUniqueIdUrl;
    std::string getJundgeUrl;
  };

  bool showLog = true;
  // The reward-card SDK's own log, which carries the device id and the server's deciphered replies;
  // off unless a developer turns it on.
  bool showSdkLog = false;
  std::string attributionDevKey;
  std::string secondaryAdAppKey;
  std::string crashSdkKey;
  std::string adSdkKey;
  std::string ivAdUnitId;
  std::string rvAdUnitId;
  std::string bannerAdUnitId;
  std::string socialAppId;
  // Wire name of the ad-tracking analytics event.
  std::string adTrackEvent = "AdTrack";
  std::string analyticsBundleId;
  Attribution attribution;

  static constexpr const char* kAssetPath = "settings/shell_sdk.json";

  // The cached settings, loaded on the first call.
  static const SdkKeys& Get();
  // Settings for tests; Reload() goes back to the asset.
  static void Override(const SdkKeys& keys);
  static void Reload();

 private:
  static SdkKeys Load();
};

}  // namespace Plonq
