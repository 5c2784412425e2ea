/*
 * Sends player state to analytics at scene start in two ways: super properties set on the
 * Analytics service itself, and user properties sent through M_SDK. The values come from
 * PlayerDataManager, whose dropped-ball counter is also cleared here.
 */
#include "shell/TaSetting.h"

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Analytics.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"

namespace Plonq {

nlohmann::json TaSetting::DynamicProp::GetDynamicSuperProperties() const {
  nlohmann::json props = nlohmann::json::object();
  props["coins_amount"] = PlayerDataManager::Coin();
  props["dollar_amount"] = PlayerDataManager::Money();
  props["continuous_login_days"] = PlayerDataManager::ConsecutiveLoginDay();
  return props;
}

void TaSetting::SetSuperProperties(platform::Analytics& analytics, const std::string& bundleId) {
  analytics.SetSuperProperties({{"#device_id", analytics.deviceId()}, {"bundle_id", bundleId}});
  // The callback owns a stateless DynamicProp, so it does not depend on this component staying
  // alive, and it reads the player's values anew on each call.
  analytics.SetDynamicSuperProperties([prop = DynamicProp()] { return prop.GetDynamicSuperProperties(); });
}

bool TaSetting::SuperPropertiesSet(const platform::Analytics& analytics) {
  // Uses "bundle_id" as the marker, so the key must match the one in SetSuperProperties.
  return analytics.superProperties().contains("bundle_id");
}

void TaSetting::Start() {
  if (auto* analytics = platform::Context::Get<platform::Analytics>()) {
    SetSuperProperties(*analytics, bundleId);
  } else {
    platform::Log::Warning("TaSetting: no analytics service; no super properties");
  }
  M_SDK::TaSetUserProperties(
      {{"coins_amount", PlayerDataManager::Coin()}, {"dollar_amount", PlayerDataManager::Money()}});
  M_SDK::TaSetUserPropertiesOnce({{"registeredVersion", platform::Application::version()}});
  M_SDK::TaSetUserProperties({{"curVersion", platform::Application::version()}});
  const int dropped = PlayerDataManager::DropBallCount();
  if (dropped > 0) {
    M_SDK::TaSetUserPropertiesAdd({{"dropBall", dropped}});
    // Cleared once handed over, so the next start adds only new drops: 12 are sent as +12, then
    // counting restarts at 0.
    PlayerDataManager::DropBallCount(0);
  }
}

void TaSetting::OnApplicationPause(bool paused) {
  platform::Log::Info(paused ? "TaSetting: paused" : "TaSetting: resumed");
  if (!paused) isTodayFirstOpne = false;
}

}  // namespace Plonq
