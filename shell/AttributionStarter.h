#pragma once
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "player_state/DateTime.h"

namespace Plonq {

// Ties the analytics user to the install-attribution SDK when the scene
// starts: identifies the analytics user, starts attribution with itself as
// the conversion listener, sends the registration event, records the
// first-open day and sends the day-1 retention event once. Its conversion
// callback saves the organic verdict that the reward-card SDK waits for.
class AttributionStarter : public platform::Behaviour {
 public:
  static constexpr const char* kFirstOpenKey = "M_FIRST_OPEN_TIME";
  static constexpr const char* kD1rrKey = "Af_event_d1rr";

  // Scene values (the builder fills them from the SDK settings).
  std::string devKey;
  std::string appID;
  bool isDebug = false;
  bool getConversionData = true;
  // Wire name of the analytics start event, sent without the version prefix.
  std::string startEvent = "app_start";
  std::string getUniqueIdUrl;
  std::string getJundgeUrl;

  // Run-time fields.
  bool isRegistrationSent = false;
  std::string metadata_id;
  bool attributionStarted = false;

  static inline std::string distinct_id;
  static inline std::string uniqueId;
  static inline std::string deviceId;

  void Start() override;
  void OnApplicationFocus(bool focused) override;

  // Sends "D1RR" once, on the universal-time day after the first-open day.
  void D1RREvent();

  // Conversion listener.
  void onConversionDataSuccess(const std::string& conversionJson);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionJson);
  void onAppOpenAttributionFailure(const std::string& error);

  // Identity-service requests; nothing in the game calls them.
  void GetUniqueId();
  void GetJundgeRes();
  void PostUrl(const std::string& url, const std::string& postData, bool isGetID);

  // Organic exactly when "af_status" reads "organic" in any letter case.
  static bool IsOrganic(const std::string& conversionJson);
  // The universal-time date and time of Time::Now().
  static DateTime UtcNow();
};

}  // namespace Plonq
