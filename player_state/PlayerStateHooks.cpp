/*
 * Passes the player state's requests on to callbacks installed by the game layer, and gives a
 * fixed or local answer while a callback is empty. The helpers all go through the one instance
 * returned by Current(), so filling or clearing a field there takes effect on the next call.
 */
#include "player_state/PlayerStateHooks.h"

#include "platform/engine/Log.h"
#include "player_state/DateTime.h"

namespace Plonq {

PlayerStateHooks& PlayerStateHooks::Current() {
  static PlayerStateHooks hooks;
  return hooks;
}

// Assigns over the same instance, so references obtained from Current() stay valid.
void PlayerStateHooks::Reset() { Current() = PlayerStateHooks(); }

std::string PlayerStateHooks::ServerDateTime() {
  auto& h = Current();
  // Each helper tests its hook first because calling an empty std::function throws.
  return h.serverDateTime ? h.serverDateTime() : DateTime::Now().DayText();
}

bool PlayerStateHooks::IsRewardClosed() {
  auto& h = Current();
  return h.isRewardClosed ? h.isRewardClosed() : true;
}

std::string PlayerStateHooks::ServerDateTimeUrl() {
  auto& h = Current();
  return h.serverDateTimeUrl ? h.serverDateTimeUrl() : std::string();
}

void PlayerStateHooks::SetUserProperties(const nlohmann::json& content) {
  auto& h = Current();
  if (h.setUserProperties) {
    h.setUserProperties(content);
    return;
  }
  platform::Log::Info("player state: no analytics front; user properties not sent: " + content.dump());
}

bool PlayerStateHooks::UseLocalTime() {
  auto& h = Current();
  return h.useLocalTime && h.useLocalTime();
}

void PlayerStateHooks::ShowReadout(DebugReadout which, const std::string& text) {
  auto& h = Current();
  if (h.showReadout) h.showReadout(which, text);
}

void PlayerStateHooks::ScrapingTips(int value) {
  auto& h = Current();
  if (h.scrapingTips) h.scrapingTips(value);
}

}  // namespace Plonq
