/*
 * Scrolls made-up winner lines up a strip, one after another, and keeps the times they quote in
 * the preference store. The first enable decides whether the scroll starts; if a refresh is due
 * and the day's allowance is not spent, the list is aged by one entry before that. Reading the
 * list also creates and saves it when nothing usable is stored, so readers can count on at least
 * one entry. The scroll coroutine reads the list anew each round, so times saved during a round
 * show up in the next.
 */
#include "minigames/lottery/PowerBallBarrageUI.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "board/GameManager.h"
#include "minigames/lottery/LotteryClock.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/PropertyManager.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
constexpr int64_t kHourMs = 3600LL * 1000;

platform::PrefsStore* Store() { return platform::Context::Get<platform::PrefsStore>(); }

void NewestFirst(std::vector<int64_t>& list) { std::sort(list.begin(), list.end(), std::greater<>()); }

// All or nothing: one entry that is not a string or not a valid time gives an empty list, as an
// empty array does, and the caller then replaces the whole list.
std::vector<int64_t> Parse(const std::string& text) {
  std::vector<int64_t> out;
  // The false turns exceptions off, so malformed text comes back as a discarded value instead of
  // throwing.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array() || j.empty()) return {};
  for (const auto& e : j) {
    if (!e.is_string()) return {};
    std::optional<int64_t> t = LotteryClock::FromIso(e.get<std::string>());
    if (!t) return {};
    out.push_back(*t);
  }
  return out;
}

// The server's time of day on the device's date; the device's time when no server time is known.
int64_t StartOfList() {
  const DateTime today = DateTime::Now().Date();
  const PropertyManager* pm = PropertyManager::ins;
  const std::string hms = pm ? pm->curTimeMilliseconds : std::string();
  if (std::optional<DateTime> t = DateTime::Parse(today.DayText() + " " + hms))
    return LotteryClock::ToMillis(*t);
  return LotteryClock::NowMillis();
}
}  // namespace

std::vector<int64_t> PowerBallBarrageUI::PowerBallBarrageTimeList() {
  platform::PrefsStore* store = Store();
  if (store && store->HasKey(timeListKey)) {
    std::vector<int64_t> saved = Parse(store->GetString(timeListKey));
    if (!saved.empty()) return saved;
    Log::Warning("lottery ticker: the saved times are unreadable; a new list is made");
  }
  std::vector<int64_t> list;
  int64_t t = StartOfList();
  for (int i = 0; i < timeListCount; ++i) {
    // Each entry lies 3 to 10 hours before the previous one: from 20:00, steps of 4 and 9 hours
    // give 16:00 and 07:00.
    t -= platform::Random::Range64(3 * kHourMs, 10 * kHourMs);
    list.push_back(t);
  }
  NewestFirst(list);
  // The overload with an argument saves. Without a preference store nothing is kept, and each read
  // makes up a different list.
  PowerBallBarrageTimeList(list);
  return list;
}

// Writes a JSON array of ISO strings, the only form Parse accepts back.
void PowerBallBarrageUI::PowerBallBarrageTimeList(const std::vector<int64_t>& list) {
  nlohmann::json j = nlohmann::json::array();
  for (int64_t t : list) j.push_back(LotteryClock::ToIso(t));
  if (platform::PrefsStore* store = Store())
    store->SetString(timeListKey, j.dump());
  else
    Log::Error("lottery ticker: no preference store; the times are not saved");
}

void PowerBallBarrageUI::UpdateTimeList() {
  std::vector<int64_t> list = PowerBallBarrageTimeList();
  if (list.empty()) return;
  // The list is sorted newest first, so the front entry is the newest; one out and one in keeps
  // the length unchanged.
  list.erase(list.begin());
  const int64_t oldest = list.empty() ? StartOfList() : *std::min_element(list.begin(), list.end());
  // Holds milliseconds despite its name: a draw of 240000 puts the new entry four minutes before
  // the oldest.
  const double minutes = platform::Random::RangeDouble(180000.0, 600000.0);
  list.push_back(oldest - static_cast<int64_t>(minutes));
  NewestFirst(list);
  PowerBallBarrageTimeList(list);
}

bool PowerBallBarrageUI::isArriveRefreshTime() {
  const std::vector<int64_t> list = PowerBallBarrageTimeList();
  // Dereferencing is valid only because the getter never returns an empty list.
  const int64_t oldest = *std::min_element(list.begin(), list.end());
  const std::optional<DateTime> next = LotteryClock::FromMillis(oldest);
  // Saved before the server time is looked at, so the next refresh time is recorded even when the
  // answer is false.
  if (next) PDM::NextPowerballBarrageRefreshTime(*next);
  const PropertyManager* pm = PropertyManager::ins;
  if (!pm || !next) return false;
  return pm->accurateCurTime >= *next;
}

std::string PowerBallBarrageUI::BarrageLine(const std::vector<int64_t>& timeList, int index) {
  std::string digits;
  // The digits are joined as text, so 0, 4 and 7 stay "047".
  for (int i = 0; i < 3; ++i) digits += static_cast<char>('0' + platform::Random::Range(0, 10));
  std::string when;
  // An index outside the list, or a time that cannot be converted, leaves the time blank; the rest
  // of the line is still built.
  if (index >= 0 && index < static_cast<int>(timeList.size()))
    if (std::optional<DateTime> t = LotteryClock::FromMillis(timeList[static_cast<size_t>(index)]))
      when = t->TimeOfDayText();
  return "ID: " + std::to_string(platform::Random::Range(100, 1000)) + "***" + digits + " Win iPhone12 at " +
         when;
}

void PowerBallBarrageUI::UpdateBarrageContent(platform::Text* text, const std::vector<int64_t>& timeList,
                                              int index) {
  if (text) text->setText(BarrageLine(timeList, index));
}

bool PowerBallBarrageUI::Ready() {
  const PropertyManager* pm = PropertyManager::ins;
  return GameManager::ins && GameManager::ins->currentGameViewType == GameViewType::BlColorBallGame && pm &&
         pm->isGetServerTime && !PlayerStateHooks::IsRewardClosed();
}

void PowerBallBarrageUI::Awake() {
  ins = this;
  if (platform::Text* t = barrageText.get()) t->gameObject().SetActive(false);
}

void PowerBallBarrageUI::OnDestroy() {
  // Cleared only while it still points here, so a newer instance that has taken over stays
  // registered.
  if (ins == this) ins = nullptr;
}

void PowerBallBarrageUI::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  // Checked once: a ticker that cannot start at its first showing stays empty for the run.
  if (!Ready()) return;
  // The first showing uses none of the day's refreshes and leaves the list as it is.
  if (PDM::IsFirstShowPowerballBarrage()) {
    PDM::IsFirstShowPowerballBarrage(false);
    ShowBarrage();
    return;
  }
  // The allowance is tested first; once it is spent, the arrival check does not run and saves no
  // refresh time.
  if (PDM::TodayPowerballBarrageRefreshTimes() > 0 && isArriveRefreshTime()) {
    PDM::TodayPowerballBarrageRefreshTimes(PDM::TodayPowerballBarrageRefreshTimes() - 1);
    UpdateTimeList();
  }
  ShowBarrage();
}

void PowerBallBarrageUI::ShowBarrage() {
  if (scrolling_) return;
  // Stays set even if the coroutine ends early for want of a strip or template, so later calls do
  // not start another.
  scrolling_ = true;
  StartRoutine(BarrageScroll());
}

int PowerBallBarrageUI::lineCount() const {
  platform::RectTransform* panel = barragePanel.get();
  if (!panel) return 0;
  int n = 0;
  // Counts by the name BarrageScroll gives its lines, leaving out those already marked for
  // destruction.
  for (platform::Transform* c : panel->transform().children())
    if (c->gameObject().name() == "BarrageLine" && !c->gameObject().destroyRequested()) ++n;
  return n;
}

// With fifteen lines a round takes about 101 seconds: 1 to open, 15 times 5 for the lines, and 25
// folded away.
platform::Routine PowerBallBarrageUI::BarrageScroll() {
  // Tested once before the first round; later rounds do not wait for it again.
  co_await platform::WaitUntil{[] { return Ready(); }};
  for (;;) {
    const std::vector<int64_t> list = PowerBallBarrageTimeList();
    const int n = static_cast<int>(list.size());
    platform::RectTransform* panel = barragePanel.get();
    platform::Text* tmpl = barrageText.get();
    if (!panel || !tmpl) {
      Log::Error("lottery ticker: no strip or line template");
      co_return;
    }
    platform::Transform& strip = panel->transform();
    strip.setLocalScale({1, 0, 1});
    platform::DOScale(strip, platform::Vec3{1, 1, 1}, 0.3f).SetEase(platform::Ease::Linear);
    co_await platform::WaitForSeconds{1.0};
    for (int i = 0; i < n; ++i) {
      platform::GameObject* line = gameObject().scene().CreateObject("BarrageLine", &strip);
      auto* rt = line->AddComponent<platform::RectTransform>();
      if (auto* src = tmpl->gameObject().GetComponent<platform::RectTransform>())
        rt->SetLayout(src->anchorMin(), src->anchorMax(), src->pivot(), {0, 0}, src->sizeDelta());
      auto* text = line->AddComponent<platform::Text>();
      text->setFontSize(tmpl->fontSize());
      text->setColor(tmpl->color());
      text->alignment = tmpl->alignment;
      text->bold = tmpl->bold;
      text->wrap = false;
      text->raycastTarget = false;
      UpdateBarrageContent(text, list, i);
      platform::Transform& t = line->transform();
      // Starts 100 below the centre, arrives after half a second and rests there for the remaining
      // 4.5 seconds of the wait.
      t.setLocalPosition({0, -100, 0});
      platform::DOLocalMoveY(t, 0, 0.5f).SetEase(platform::Ease::Linear);
      co_await platform::WaitForSeconds{5.0};
      // The line may be gone before the tween completes, so the callback holds a checked
      // reference, not the raw pointer.
      platform::Ref<platform::GameObject> held(line);
      platform::Tweens::Kill(t);
      // Not awaited: the next line rises from below while this one leaves above.
      platform::DOLocalMoveY(t, 100, 0.5f).SetEase(platform::Ease::Linear).OnComplete([held] {
        if (platform::GameObject* go = held.get()) go->scene().Destroy(go);
      });
    }
    if (platform::RectTransform* p = barragePanel.get()) p->transform().setLocalScale({1, 0, 1});
    co_await platform::WaitForSeconds{25.0};
  }
}

}  // namespace Plonq
