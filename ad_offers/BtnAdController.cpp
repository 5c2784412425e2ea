/*
 * Runs the board's ad button: it draws an offer, slides the button in, counts it down and slides
 * it out again, and it also times the buffs that offers grant. Awake loads the offer table and
 * makes the two fixed coin and money offers, then Start launches the SyncStartCountDown routine.
 * The table is split into bands by the player's money, and UpdateCurrentConfig picks the band
 * afresh before a draw or lookup. The cycle and the buffs meet in the countDown icon: its scale
 * tells whether a buff is showing, and a new round waits until it is gone.
 */
#include "ad_offers/BtnAdController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "board/BigMoneyMgr.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/StartMachineSlotsController.h"
#include "helpers/math/M_Mathf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/LocalizationRes.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

// Keeps these two types out of the weighted draw only. They stay in currentTable, so
// GetAdButtonByType still finds them.
bool Excluded(BtnAdType t) { return t == BtnAdType::BigBomb || t == BtnAdType::SlowDown; }

// Turns one row into an offer, or returns null when no type comes out of it. The type may be a
// name or a whole number, which is checked against 0 to 13 before the cast to the enum.
std::shared_ptr<AdButton> ReadOffer(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  auto b = std::make_shared<AdButton>();
  const auto& t = j.contains("type") ? j["type"] : nlohmann::json();
  if (t.is_string())
    b->type = BtnAdTypeFromName(t.get<std::string>());
  else if (t.is_number_integer() && t.get<int64_t>() >= 0 && t.get<int64_t>() <= 13)
    b->type = static_cast<BtnAdType>(t.get<int>());
  if (b->type == BtnAdType::None) return nullptr;
  const int64_t qty = j.value("addQty", int64_t{0});
  // Read as 64 bits and limited before narrowing, so 5000000000 becomes 1000 and does not wrap
  // round; a negative amount becomes 0.
  b->addQty = static_cast<int>(std::clamp<int64_t>(qty, 0, 1000));
  const double p = j.value("probability", 0.0);
  // Finiteness is tested first because clamp would hand a NaN straight through. Weights end up
  // between 0 and 1e6, and the duration below gets the same treatment with a limit of 3600.
  b->probability = std::isfinite(p) ? std::clamp(p, 0.0, 1e6) : 0.0;
  const double d = j.value("duration", 0.0);
  b->duration = static_cast<float>(std::isfinite(d) ? std::clamp(d, 0.0, 3600.0) : 0.0);
  b->miniTitle = j.value("miniTitle", "");
  b->title = j.value("title", "");
  b->introduce = j.value("introduce", "");
  return b;
}
}  // namespace

// --- the table ---

AdButtonBands AdButtonBands::Parse(const std::string& text) {
  AdButtonBands out;
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // in the same error branch as a wrong top-level type.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Error("AdButtonConfig: not a JSON object; no offers");
    return out;
  }
  for (const auto& [key, rows] : j.items()) {
    int32_t threshold = 0;
    // The whole key has to be a number that fits 32 bits: "500" passes, while "500a" stops early
    // and "3000000000" is out of range.
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), threshold);
    if (ec != std::errc() || end != key.data() + key.size() || !rows.is_array()) {
      Log::Warning("AdButtonConfig: band \"" + key + "\" is not a whole number with a list; left out");
      continue;
    }
    std::vector<std::shared_ptr<AdButton>> band;
    for (const auto& row : rows) {
      if (auto b = ReadOffer(row))
        band.push_back(std::move(b));
      else
        Log::Warning("AdButtonConfig: a row of band " + key + " has no known type; left out");
    }
    // A band whose rows were all left out is still added. It then covers its range of money with
    // no offers, and the next band does not step in.
    out.bands.emplace_back(threshold, std::move(band));
  }
  // JSON object keys come in text order, where "1000" stands before "200", but BandFor needs
  // rising numbers.
  std::stable_sort(out.bands.begin(), out.bands.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// A threshold is the highest amount its band covers. With bands 100 and 500, money of 100 gets the
// first and 101 the second; 900 lies above both and falls to the last. The pointer leads into
// bands, so it is valid only until the table is replaced.
const std::vector<std::shared_ptr<AdButton>>* AdButtonBands::BandFor(int64_t money) const {
  if (bands.empty()) return nullptr;
  for (const auto& [threshold, band] : bands)
    if (threshold >= money) return &band;
  return &bands.back().second;
}

// --- buffs ---

AdBuff& AdBuff::operator=(bool on) {
  // With an owner the assignment goes through SetBuff, which also handles icon and timer. SetBuff
  // writes on_ directly, since assigning there would call back into this operator without end.
  if (owner_)
    owner_->SetBuff(*this, on);
  else
    on_ = on;
  return *this;
}

// Returns a reference so that SetBuff can cancel and replace the timer in place.
std::shared_ptr<platform::Timer>& BtnAdController::TimerOf(AdBuff::Kind kind) {
  switch (kind) {
    case AdBuff::Kind::Rewardx2:
      return rewardx2Timer;
    case AdBuff::Kind::Unstoppable:
      return unstoppableTimer;
    default:
      return slowDownTimer;
  }
}

float BtnAdController::CurrentDuration() const { return currentAdButton ? currentAdButton->duration : 0.0f; }

void BtnAdController::SetBuff(AdBuff& buff, bool on) {
  StartMachineSlotsController* hole = nullptr;
  if (buff.kind_ == AdBuff::Kind::SlowDown && GameManager::ins && GameManager::ins->startMachineSlots)
    hole = GameManager::ins->startMachineSlots->GetComponent<StartMachineSlotsController>();
  // The slow-down is stopped on switching on as well as off, so a second start begins from the
  // stopped state. The hole is looked up only for SlowDown; other kinds leave it null.
  buff.on_ = on;
  if (hole) hole->StopMachineSlotsSlowDown();
  if (!on) return;
  ShowCountDown();
  if (hole) hole->StartMachineSlotsSlowDown();
  auto& timer = TimerOf(buff.kind_);
  // A buff switched on again must lose its old timer. With a length of 30 seconds and a restart
  // after 20, the old one would end the new run after 10.
  if (timer) timer->Cancel();
  timer.reset();
  const float seconds = CurrentDuration();
  if (seconds <= 0) {
    // Without an offer there is no length: the buff stays until it is switched off.
    Log::Warning("BtnAdController: a buff without an offer's duration runs until switched off");
    return;
  }
  // The timer keeps the buff's address, so the buff has to live as long as the timer. Expiry
  // assigns false through the operator, which takes the SetBuff path again and so also stops a
  // slow-down.
  AdBuff* target = &buff;
  timer = platform::Timer::Register(
      seconds,
      [this, target] {
        *target = false;
        HideCountDown();
      },
      this);
}

// The vertical scale serves as the shown flag, so code that rescales this icon also decides when
// the next offer may appear.
bool BtnAdController::CountDownShowing() const {
  platform::GameObject* c = countDown.get();
  return c && c->transform().localScale().y > 0;
}

void BtnAdController::ShowCountDown() {
  platform::GameObject* c = countDown.get();
  if (!c) return;
  if (auto* img = c->GetComponent<platform::Image>(); img && icon) img->setSprite(icon->sprite());
  platform::Transform& t = c->transform();
  // A hide tween may still be running from the last buff and would pull the icon back to 0.
  platform::Tweens::Kill(t);
  t.setLocalScale({0, 0, 0});
  platform::DOScale(t, 1.0f, 0.3f).SetEase(platform::Ease::InBack);
  // A tween that has not stepped yet leaves the scale at 0; the icon counts as shown at once.
  t.setLocalScale({0.001f, 0.001f, 0.001f});
  if (platform::Transform* v = t.Find("Value"))
    if (auto* fill = v->gameObject().GetComponent<platform::Image>()) {
      // The ring restarts full and runs empty over the offer's duration, the same length SetBuff
      // gives the timer, so both end together.
      platform::Tweens::Kill(fill);
      fill->setFillAmount(1);
      platform::DOFillAmount(fill, 0.0f, CurrentDuration()).SetEase(platform::Ease::Linear);
    }
}

void BtnAdController::HideCountDown() {
  platform::GameObject* c = countDown.get();
  if (!c) return;
  platform::Transform& t = c->transform();
  platform::Tweens::Kill(t);
  platform::DOScale(t, 0.0f, 0.3f).SetEase(platform::Ease::OutBack);
}

// --- wake and start ---

void BtnAdController::LoadConfig(const std::string& text) {
  // Replacing the table leaves currentAdButtonConfig pointing into the old one, so the band has to
  // be picked again at once.
  adButtonConfig = AdButtonBands::Parse(text);
  UpdateCurrentConfig();
}

void BtnAdController::Awake() {
  ins = this;
  // Remembers the laid-out place before HideBtn can move the button; ShowBtn slides back to this
  // x.
  if (auto* rt = GetComponent<platform::RectTransform>()) {
    const platform::Vec2 p = rt->anchoredPosition();
    oldPos = {p.x, p.y, 0};
  }
  // A table given before the wake (a test's) is kept.
  if (!adButtonConfig.bands.empty())
    UpdateCurrentConfig();
  else if (auto text = platform::Resources::LoadText(kConfigPath))
    LoadConfig(*text);
  else
    Log::Error("BtnAdController: no \"AdButtonConfig\"; the button offers only coins and money");
  // Scale 0 means no buff is showing; otherwise the first round would wait for an icon that
  // nothing hides.
  if (platform::GameObject* c = countDown.get()) c->transform().setLocalScale({0, 0, 0});
  // Made once and kept, because ChooseOffer recognises these two by comparing pointers and not
  // types.
  adBigCoinAdButton =
      std::make_shared<AdButton>(AdButton{BtnAdType::AdBigCoin, 0, 0, 0, "tm13", "tt13", "td13"});
  adBigMoneyAdButton =
      std::make_shared<AdButton>(AdButton{BtnAdType::AdBigMoney, 0, 0, 0, "tm12", "tt12", "td12"});
}

void BtnAdController::Start() {
  if (platform::Button* b = btn.get()) b->onClick.AddListener([this] { ClickEvent(); });
  syncStartCountDown = StartRoutine(SyncStartCountDown());
}

void BtnAdController::OnDestroy() {
  // Cleared only if it still points here, so a newer controller that has already taken over stays
  // registered.
  if (ins == this) ins = nullptr;
  for (auto* t : {&rewardx2Timer, &unstoppableTimer, &slowDownTimer, &bigBombTimer, &syncStartCountDownTimer,
                  &over60sTimer})
    if (*t) (*t)->Cancel();
}

// --- bands ---

void BtnAdController::UpdateCurrentConfig() {
  // The player's money may have changed since the last call, so the band is chosen anew each time.
  // The lists are emptied first, so without a band no old offers remain.
  currentAdButtonConfig = adButtonConfig.BandFor(PlayerDataManager::Money());
  probabilityConfig.clear();
  currentTable.clear();
  if (!currentAdButtonConfig) return;
  currentTable = *currentAdButtonConfig;
  for (const auto& b : *currentAdButtonConfig)
    if (!Excluded(b->type)) probabilityConfig.emplace_back(b, b->probability);
}

std::shared_ptr<AdButton> BtnAdController::GetAdButtonByType(BtnAdType type) {
  // The offer on the button is the offer the player tapped: it is paid even when the band moved since.
  if (currentAdButton && currentAdButton->type == type) return currentAdButton;
  // Any other type is looked up in the band for the present amount of money, including types the
  // draw leaves out. Null means the band has no such row.
  UpdateCurrentConfig();
  for (auto& row : currentTable)
    if (row && row->type == type) return row;
  return nullptr;
}

const AdButtonAttribute* BtnAdController::GetAdBtnAttributeByType(BtnAdType type) {
  UpdateCurrentConfig();
  const int t = static_cast<int>(type);
  // More than a lookup: types 9 to 12 also set the icon pulsing between 1 and 1.2 without end. The
  // old pulse is killed and the scale reset first, or the next icon would start at a size caught
  // in mid-pulse.
  iconPulse_ = t >= 9 && t <= 12;
  if (platform::Image* img = icon.get()) {
    platform::Transform& it = img->transform();
    platform::Tweens::Kill(it);
    it.setLocalScale({1, 1, 1});
    if (iconPulse_)
      platform::DOScale(it, 1.2f, 0.5f)
          .SetLoops(-1, platform::LoopType::Yoyo)
          .SetEase(platform::Ease::Linear);
  }
  for (const auto& a : adButtonAttribute)
    if (a.type == type) return &a;
  return nullptr;
}

std::shared_ptr<AdButton> BtnAdController::ChooseOffer(int r) {
  UpdateCurrentConfig();
  currentAdButton = nullptr;
  auto weighted = [this]() -> std::shared_ptr<AdButton> {
    if (probabilityConfig.empty()) {
      Log::Error("BtnAdController: the band has no offer to draw");
      return nullptr;
    }
    return Zorvy::Helper::M_Mathf::GetRandNum(probabilityConfig);
  };
  std::shared_ptr<AdButton> drawn;
  // Of the 100 values of r, with the fixed money offer last, 33 give fixed coins (0 to 14 and 42
  // to 59) and 67 the weighted draw. After fixed coins, 60 give fixed money and 40 the weighted
  // draw. Otherwise it is 42 money, 18 coins and 40 weighted. A fixed offer thus does not directly
  // follow itself by the fixed branches.
  if (r < 42) {
    if (lastAdButton == adBigMoneyAdButton)
      drawn = r < 15 ? adBigCoinAdButton : weighted();
    else
      drawn = adBigMoneyAdButton;
  } else if (r < 60) {
    drawn = lastAdButton == adBigCoinAdButton ? adBigMoneyAdButton : adBigCoinAdButton;
  } else {
    drawn = weighted();
  }
  // The draw counts only after a countdown that ran out, or when there is no last offer. After
  // AgainSyncStartCountDown isLastGet is false, so the drawn offer is dropped and the last one
  // returns.
  if (isLastGet || !lastAdButton) {
    currentAdButton = drawn;
    lastAdButton = drawn;
  } else {
    currentAdButton = lastAdButton;
  }
  return currentAdButton;
}

// --- the cycle ---

std::string BtnAdController::CountDownText(int seconds, int millis) {
  char buf[32];
  // Pads the thousandths to three digits, so 7 and 5 give "7s 005"; the limit of 999 keeps a value
  // of 1000 from adding a fourth.
  std::snprintf(buf, sizeof buf, "%ds %03d", seconds, std::clamp(millis, 0, 999));
  return buf;
}

platform::Routine BtnAdController::SyncStartCountDown() {
  // The SDK may not exist yet, so both its presence and the open rewards gate are awaited.
  co_await platform::WaitUntil{[] {
    auto* sdk = Quenbrook::Sdk::Gift::RewardGiftSDK::Current();
    return sdk && !sdk->IsRewardClosed();
  }};
  co_await platform::WaitUntil{[this] { return !CountDownShowing(); }};
  // With nothing to offer, the round ends before the button has been shown.
  if (!ChooseOffer(platform::Random::Range(0, 100))) co_return;
  const AdButtonAttribute* look = GetAdBtnAttributeByType(currentAdButton->type);
  if (look && icon) icon->setSprite(look->btnIcon);
  if (title) title->setText(currentAdButton->MiniTitle());
  ShowBtn();
  countDownTemp = Duration;
  while (true) {
    if (progress)
      platform::DOFillAmount(progress.get(), countDownTemp / CD, 1.0f).SetEase(platform::Ease::Linear);
    // The target angle falls by 12 degrees a second: 240 at 20 seconds left, 228 at 19.
    if (platform::GameObject* l = light.get())
      platform::DOLocalRotate(l->transform(), countDownTemp * 12.0f, 1.0f).SetEase(platform::Ease::Linear);
    int millis = 1000;
    // Steps of 14 take 1000 down to 6 in 71 rounds and to 0 in the 72nd, so one counted second
    // needs at least 0.72 seconds of waiting.
    while (millis > 0) {
      co_await platform::WaitForSeconds{0.01};
      millis = std::max(0, millis - 14);
      if (txtCountDown) txtCountDown->setText(CountDownText(countDownTemp, millis));
    }
    // The pause is looked at between seconds only, so one set in mid-second lets the running
    // digits finish first.
    co_await platform::WaitWhile{[this] { return pauseSyncStartCountDown; }};
    // Tests the value before the decrease: from 3 the loop shows 3, 2 and 1, then leaves with
    // countDownTemp at 0.
    const int was = countDownTemp;
    countDownTemp = std::max(0, countDownTemp - 1);
    if (was < 2) break;
  }
  co_await platform::WaitWhile{[this] { return pauseSyncStartCountDown; }};
  isLastGet = true;
  HideBtn();
  if (syncStartCountDownTimer) syncStartCountDownTimer->Cancel();
  syncStartCountDownTimer.reset();
}

void BtnAdController::AgainSyncStartCountDown() {
  pauseSyncStartCountDown = false;
  // The running routine and any pending restart go before a new timer is set, so that two
  // countdowns never drive the same button. CD is the wait until the next round.
  if (syncStartCountDown) StopRoutine(syncStartCountDown);
  syncStartCountDown = {};
  if (syncStartCountDownTimer) syncStartCountDownTimer->Cancel();
  syncStartCountDownTimer = platform::Timer::Register(
      CD, [this] { syncStartCountDown = StartRoutine(SyncStartCountDown()); }, this);
  HideBtn();
  isLastGet = false;
}

void BtnAdController::ShowBtn() {
  auto* rt = GetComponent<platform::RectTransform>();
  if (rt) platform::DOAnchorPosX(rt, oldPos.x, 1.0f);
  shown = true;
  // Copied before the flag is cleared, because the callback runs a second later and would
  // otherwise always see false.
  const bool first = isFisrt;
  isFisrt = false;
  platform::DOLocalRotate(transform(), 360.0f, 1.0f, platform::RotateMode::FastBeyond360)
      .OnComplete([this, first] {
        if (titleGroup) platform::DOFade(titleGroup.get(), 1.0f, 1.0f);
        // Presses are accepted only when the spin is over, matching HideBtn, which blocks them
        // before the button moves.
        if (btn) btn->setInteractable(true);
        if (first || !Over60s || !currentAdButton) return;
        if (!UIManager::ins || !UIManager::ins->GetAllUISecondPageClose()) return;
        const BtnAdType t = currentAdButton->type;
        if (t != BtnAdType::Rewardx2 && t != BtnAdType::SpinNow && t != BtnAdType::Add10MoneyObs) return;
        // Four yoyo loops of half a second go up and down twice and end at the original size. Two
        // seconds have passed by then, so the pages are checked again; if one is open, Over60s
        // stays set and the 60-second break does not start.
        platform::DOScale(transform(), 1.2f, 0.5f).SetLoops(4, platform::LoopType::Yoyo).OnComplete([this] {
          platform::DOScale(transform(), 1.0f, 0.5f);
          if (!UIManager::ins || !UIManager::ins->GetAllUISecondPageClose()) return;
          Over60s = false;
          if (over60sTimer) over60sTimer->Cancel();
          over60sTimer = platform::Timer::Register(
              60.0f, [this] { Over60s = true; }, this);
        });
      });
}

void BtnAdController::HideBtn() {
  if (btn) btn->setInteractable(false);
  shown = false;
  // Moves the centre one button width past the anchor. With the anchor on the right edge and a
  // width of 170, the left side ends up 85 beyond the edge, out of sight; an anchor elsewhere
  // would not hide it.
  if (auto* rt = GetComponent<platform::RectTransform>()) platform::DOAnchorPosX(rt, rt->sizeDelta().x, 1.0f);
  platform::DOLocalRotate(transform(), -360.0f, 1.0f, platform::RotateMode::FastBeyond360);
  if (platform::CanvasGroup* g = titleGroup.get()) g->setAlpha(0);
}

void BtnAdController::ClickEvent() {
  // Taps count only on the main game view and only with an offer at hand, since the type decides
  // which dialog opens.
  if (!GameManager::ins || GameManager::ins->currentGameViewType != GameViewType::MainGame) return;
  if (!currentAdButton) return;
  const BtnAdType type = currentAdButton->type;
  M_SDK::TaEventLog("adBtnClick",
                    {{"button_id", "btn_" + BtnAdTypeName(type)}, {"button_scene", "plinkoScene"}});
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
  if (UIManager* hub = UIManager::ins) {
    if (type == BtnAdType::AdBigMoney)
      hub->ShowAdMoneyUI(BigMoneyMgr::AdBuffMoneyNum(), "adButton");
    else if (type == BtnAdType::AdBigCoin)
      hub->ShowAdCoinUI(BigMoneyMgr::AdBuffCoinNum(), "adButton");
    else
      hub->ShowAdDialogUI(type, "", false, false);
  }
  // A tap can come during the attention bounce, so its tween is stopped and the scale reset, or
  // the button would keep a size from mid-bounce.
  platform::Tweens::Kill(transform());
  transform().setLocalScale({1, 1, 1});
}

void BtnAdController::OnLanguageUpdate() {
  // Changes only the stored picture names. An icon already on the button keeps its sprite until
  // the next round reads the row again.
  for (auto& a : adButtonAttribute) {
    switch (a.type) {
      case BtnAdType::Fullfill:
        a.btnIcon = LocalizationRes::GetLocIcon("nFulfill");
        a.bigIcon = LocalizationRes::GetLocIcon("bigFulfill");
        break;
      case BtnAdType::Add5MoneyObs:
        a.btnIcon = LocalizationRes::GetLocIcon("nAddMoney5");
        a.bigIcon = LocalizationRes::GetLocIcon("bigAddMoney5");
        break;
      case BtnAdType::Add10MoneyObs:
        a.btnIcon = LocalizationRes::GetLocIcon("nAddMoney10");
        a.bigIcon = LocalizationRes::GetLocIcon("bigAddMoney10");
        break;
      case BtnAdType::AdBigMoney:
        a.btnIcon = a.bigIcon = LocalizationRes::GetLocIcon("bigAdBigMoney");
        break;
      default:
        break;
    }
  }
}

}  // namespace Plonq
