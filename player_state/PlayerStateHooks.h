#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "player_state/DebugReadout.h"

namespace Plonq {

// What the player state asks of the game layer, which it may not include: the board's day, the
// reward-card SDK's gate and time address, analytics user properties, the developer panel and the
// screen hub. Each game class fills in its own hooks when it wakes and empties them when it is
// destroyed:
//   GameManager      serverDateTime
//   RewardGiftSDK    isRewardClosed, serverDateTimeUrl
//   M_SDK            setUserProperties
//   DebugLogPage     useLocalTime, showReadout
//   UIManager        scrapingTips
// The static helpers below are what the player state calls; each stands in with a neutral answer
// while its hook is empty, so the store and the daily cycle work (and can be tested) on their own.
struct PlayerStateHooks {
  // Today's day text "yyyy-MM-dd" as the board sees it.
  std::function<std::string()> serverDateTime;
  // True while the rewards gate is closed.
  std::function<bool()> isRewardClosed;
  // The reward server's "/time" address; empty when the region has none.
  std::function<std::string()> serverDateTimeUrl;
  // Analytics user properties, set (overwrite).
  std::function<void(const nlohmann::json&)> setUserProperties;
  // The developer panel's switch to the device's clock.
  std::function<bool()> useLocalTime;
  // Writes one read-out text of the developer panel; the panel ignores texts it does not show.
  std::function<void(DebugReadout, const std::string&)> showReadout;
  // The scratch-card entry hint for `value` cards used today.
  std::function<void(int)> scrapingTips;

  static PlayerStateHooks& Current();
  // Empties every hook (tests, end of a run).
  static void Reset();

  // Empty hook: the device's date.
  static std::string ServerDateTime();
  // Empty hook: closed, as with no reward-card SDK in the scene.
  static bool IsRewardClosed();
  // Empty hook: no address.
  static std::string ServerDateTimeUrl();
  // Empty hook: nothing is sent (logged).
  static void SetUserProperties(const nlohmann::json& content);
  // Empty hook: off.
  static bool UseLocalTime();
  // Empty hook: nothing.
  static void ShowReadout(DebugReadout which, const std::string& text);
  static void ScrapingTips(int value);
};

}  // namespace Plonq
