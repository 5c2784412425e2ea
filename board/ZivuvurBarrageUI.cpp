/*
 * Shows invented cash-out messages on a panel in an endless loop. Start folds the panel and
 * launches Run, which waits for CanStart and then runs Batch again and again. A batch picks a
 * random configuration, opens the panel, draws its times in one go, slides the lines through one
 * by one, closes the panel and pauses. The IDs, amounts and times come from random draws, not from
 * player records; the server clock, or the device's, only anchors the times.
 */
#include "board/ZivuvurBarrageUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/DateTime.h"
#include "player_state/PropertyManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"

namespace Plonq {
namespace {
using platform::Log;

constexpr double kDay = 86400;
constexpr float kOpenSeconds = 0.3f;
constexpr double kOpenWait = 1;
constexpr float kLineMoveSeconds = 0.5f;
// Counted from the start of a line's entry: 0.5 s of movement, then 3 s at rest. The old line's
// exit and the next line's entry then run side by side.
constexpr double kLineSeconds = 3.5;
constexpr float kLineTravel = 100;
constexpr double kCloseWait = 0.5;
constexpr double kLateStart = 15;

// Reads hours, minutes and seconds into seconds after midnight: "12:30:45" gives 43200 + 1800 + 45
// = 45045.
std::optional<double> ParseTimeOfDay(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  // The extra %c catches trailing text: a clean time fills three fields, while "12:30:45x" fills
  // four and is refused.
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return std::nullopt;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return h * 3600.0 + m * 60.0 + s;
}

}  // namespace

ZivuvurBarrageUI::ZivuvurBarrageUI()
    : randomConfigs{{1, 3000, 10000}, {2, 4000, 12000}, {3, 5000, 13000}, {4, 6000, 14000},
                    {5, 7000, 15000}, {6, 8000, 16000}, {7, 9000, 17000}} {}

void ZivuvurBarrageUI::Awake() { ins = this; }

void ZivuvurBarrageUI::OnDestroy() {
  // The check keeps an old instance that is destroyed late from clearing the pointer of a newer
  // one.
  if (ins == this) ins = nullptr;
}

void ZivuvurBarrageUI::Start() {
  if (platform::RectTransform* panel = barragePanel.get()) panel->transform().setLocalScale({1, 0, 1});
  StartRoutine(Run());
}

bool ZivuvurBarrageUI::CanStart() {
  if (!M_SDK::LoadingScreenGone()) return false;
  const Quenbrook::Sdk::Gift::RewardGiftSDK* sdk = Quenbrook::Sdk::Gift::RewardGiftSDK::Ins();
  if (!sdk || sdk->IsRewardClosed()) return false;
  const PropertyManager* days = PropertyManager::ins;
  return days && days->isGetServerTime;
}

platform::Routine ZivuvurBarrageUI::Run() {
  platform::WaitUntil ready{&ZivuvurBarrageUI::CanStart};
  co_await ready;
  started_ = true;
  // The draw is 0 to 9, so 7, 8 and 9 pass: three starts in ten are held back another 15 s.
  if (platform::Random::Range(0, 10) > 6) co_await platform::WaitForSeconds{kLateStart};
  for (;;) co_await Batch();
}

platform::Routine ZivuvurBarrageUI::Batch() {
  if (randomConfigs.empty()) {
    Log::Error("winner ticker: no batch types");
    // Run calls Batch in an endless loop, so returning without a wait would spin inside one frame.
    co_await platform::WaitForSeconds{kDay};
    co_return;
  }
  const RandomConfig config =
      randomConfigs[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(randomConfigs.size())))];
  platform::RectTransform* panel = barragePanel.get();
  if (panel) {
    // A tween still running on the panel would fight the reset and the opening below.
    platform::Tweens::Kill(panel->transform());
    panel->transform().setLocalScale({1, 0, 1});
    platform::DOScale(panel->transform(), platform::Vec3{1, 1, 1}, kOpenSeconds)
        .SetEase(platform::Ease::Linear);
  }
  co_await platform::WaitForSeconds{kOpenWait};

  const std::string now = PropertyManager::ins ? PropertyManager::ins->curTimeMilliseconds : std::string();
  // The times are drawn together and sorted, so later lines of the batch never show an earlier
  // time, except in the text when they cross midnight.
  const std::vector<double> times = MakeTimes(now, config.count);
  for (int i = 0; i < config.count; ++i) {
    panel = barragePanel.get();
    // Without a panel or template there is no line, but the waits still pass, so the batch keeps
    // its usual length.
    platform::GameObject* line = panel && !lineTemplate.empty()
                                     ? gameObject().scene().Instantiate(lineTemplate, &panel->transform())
                                     : nullptr;
    auto* rt = line ? line->GetComponent<platform::RectTransform>() : nullptr;
    if (rt) {
      UpdateBarrageContent(line->GetComponentInChildren<platform::Text>(true), times, i);
      rt->setAnchoredPosition({0, -kLineTravel});
      platform::DOAnchorPosY(rt, 0, kLineMoveSeconds).SetEase(platform::Ease::Linear);
    } else if (line) {
      gameObject().scene().Destroy(line);
    }
    co_await platform::WaitForSeconds{kLineSeconds};
    if (rt) {
      platform::Ref<platform::GameObject> held(&rt->gameObject());
      platform::Tweens::Kill(rt);
      // The line leaves upward, from 0 to 100, and is destroyed on arrival while the loop already
      // goes on to the next one.
      platform::DOAnchorPosY(rt, kLineTravel, kLineMoveSeconds)
          .SetEase(platform::Ease::Linear)
          .OnComplete([held] {
            if (platform::GameObject* go = held.get()) go->scene().Destroy(go);
          });
    }
  }
  // Matches the 0.5 s exit of the last line, so the panel folds once that line has left.
  co_await platform::WaitForSeconds{kCloseWait};
  if ((panel = barragePanel.get()))
    platform::DOScale(panel->transform(), platform::Vec3{1, 0, 1}, kOpenSeconds)
        .SetEase(platform::Ease::Linear);
  co_await platform::WaitForSeconds{static_cast<double>(DrawPauseSeconds(config))};
  PropertyManager::SyncGetServerTimeDay();
  ++batches_;
}

// Whole seconds: 3000 and 10000 give a draw of 3 to 9, plus one, so 4 to 10 s. When the range is
// empty the result is the minimum plus one.
int ZivuvurBarrageUI::DrawPauseSeconds(const RandomConfig& config) {
  const int lo = config.minMillisecond / 1000;
  const int hi = config.maxMillisecond / 1000;
  return (hi > lo ? platform::Random::Range(lo, hi) : lo) + 1;
}

std::vector<double> ZivuvurBarrageUI::MakeTimes(const std::string& serverTimeOfDay, int count) {
  std::optional<double> base = ParseTimeOfDay(serverTimeOfDay);
  if (!base) {
    Log::Warning("winner ticker: the server time \"" + serverTimeOfDay +
                 "\" does not read; the device's is used");
    const DateTime now = DateTime::Now();
    base = now.hour() * 3600.0 + now.minute() * 60.0 + now.second();
  }
  std::vector<double> out;
  // May go below zero just after midnight; TimeOfDayText wraps such values.
  for (int i = 0; i < count; ++i) out.push_back(*base - platform::Random::RangeDouble(1000, 10000) / 1000.0);
  std::sort(out.begin(), out.end());
  return out;
}

std::string ZivuvurBarrageUI::TimeOfDayText(double secondsOfDay) {
  auto s = static_cast<int64_t>(std::floor(secondsOfDay));
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again. For example, -3.25 is floored to -4, becomes 86396 and reads "23:59:56".
  s = ((s % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return buf;
}

std::string ZivuvurBarrageUI::MakeLine(double secondsOfDay) {
  const std::string id = std::to_string(platform::Random::Range(100, 1000));
  std::string digits;
  // Drawn digit by digit to keep leading zeros, as in "412***007"; the first group is 100 to 999
  // and needs no padding.
  for (int i = 0; i < 3; ++i) digits += static_cast<char>('0' + platform::Random::Range(0, 10));
  const std::string at = TimeOfDayText(secondsOfDay);
  const int32_t amount =
      NewTiXianManager::TIXIAN_MONEY_NUMS[static_cast<size_t>(platform::Random::Range(0, 4))];
  return "ID: " + id + "***" + digits + " cashed out " + LocMoney::MoneyFormatWithLogo(amount) + " at " + at;
}

void ZivuvurBarrageUI::UpdateBarrageContent(platform::Text* barrageText, const std::vector<double>& timeList,
                                            int index) {
  // A bad index is logged and leaves the text as it was.
  if (index < 0 || static_cast<size_t>(index) >= timeList.size()) {
    Log::Error("winner ticker: no time for line " + std::to_string(index));
    return;
  }
  const std::string line = MakeLine(timeList[static_cast<size_t>(index)]);
  if (barrageText) barrageText->setText(line);
}

}  // namespace Plonq
