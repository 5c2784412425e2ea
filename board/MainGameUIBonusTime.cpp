// Bonus time of the main screen: the rainbow meter, the start, the countdown with its green waves,
// the end, and the swap of the slot machine for the bonus panel.
#include <algorithm>
#include <set>
#include <string>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdDialogUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "board/BallManager.h"
#include "board/BgCtr.h"
#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineManager.h"
#include "framework/core/Vanta.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
// Counted from the trigger in StartBonusTime, so the opening banner appears 0.3 s in and
// BonusStartLanded hides it about 1.9 s later.
constexpr float kBannerDelay = 0.3f;
// Used twice: from the trigger to the first wave, and for the time the closing banner stays up in
// TimeUp.
constexpr float kStartDelay = 2.2f;
constexpr int kWaveBalls = 10;

void Sound(AUDIOTYPE t) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(t);
}

// The set lives as long as the process, so a given text is logged once however many bonus times
// run.
void LogOnce(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) Log::Info("bonus time: " + what + " is not available yet");
}

// Plays one pass without a loop and does not hide the object afterwards: BonusStartLanded does
// that for the opening banner and TimeUp for the closing one.
void Banner(platform::SkeletonGraphic* sp, const char* skin, const char* animation) {
  if (!sp) return;
  sp->gameObject().SetActive(true);
  sp->setSkin(skin);
  sp->state().ClearTracks();
  sp->SetAnimation(0, animation, false);
}

// An empty reference counts as closed, and so does a panel whose parent is inactive, because
// activeInHierarchy looks at the parents too.
template <class T>
bool Open(const platform::Ref<T>& panel) {
  const T* p = panel.get();
  return p && p->gameObject().activeInHierarchy();
}
}  // namespace

int MainGameUI::sliderProgress() const { return PDM::ImageNumSlider(); }

// Runs fn only if this screen still exists when the time is up, which is what lets StartBonusTime
// pass a callback holding a bare this. The guarded copy is handed over by value, so it is still
// whole for the second timer if the first one refuses.
void MainGameUI::RealDelay(float seconds, std::function<void()> fn) {
  platform::Ref<MainGameUI> self(this);
  auto guarded = [self, fn = std::move(fn)] {
    if (self.get()) fn();
  };
  // Without the framework's timers the engine's real-time timer stands in.
  if (!Corlane::Vanta::Delay(this, seconds, guarded, "default"))
    platform::Timer::Register(seconds, guarded, this, /*useRealTime=*/true);
}

// The clamp is for display only; a saved value out of range is left as it is here and repaired in
// InitSlider.
void MainGameUI::WriteSliderText() {
  platform::Text* t = numtxt_txtpro.get();
  if (!t) return;
  // Built by appending: GCC 12 warns falsely on a literal joined to a number's text.
  std::string text = std::to_string(std::clamp(PDM::ImageNumSlider(), 0, ImageNumSliderMax));
  text.append("/").append(std::to_string(ImageNumSliderMax));
  t->setText(text);
}

// Brings the saved meter and pot back to a state from which play can start. A full meter is reset
// because only TimeUp clears it, and SliderUpdate would otherwise ignore rainbows for good.
void MainGameUI::InitSlider() {
  int steps = PDM::ImageNumSlider();
  // Above 2 the app ended during a bonus time; a damaged value starts the meter afresh too.
  if (steps > ImageNumSliderMax - 1 || steps < 0) {
    steps = 0;
    PDM::ImageNumSlider(0);
  }
  if (platform::Image* bar = imagenumslider_img.get())
    bar->setFillAmount(static_cast<float>(steps) / ImageNumSliderMax);
  WriteSliderText();
  Isjili = false;
  bonusPhase_ = BonusPhase::Filling;
  // A pot left by a bonus time that was cut short (kill, quit) is the player's money: paid now.
  const int32_t pot = PDM::BonusTimePot();
  if (pot > 0) {
    Log::Info("bonus time: an interrupted bonus time left a pot of " + std::to_string(pot) + "; paid");
    // The sum is made in 64 bits and capped at half the type's range, so a huge balance cannot
    // overflow here or on a later moderate addition.
    PDM::Money(std::clamp<int64_t>(static_cast<int64_t>(PDM::Money()) + pot, 0, INT64_MAX / 2));
  }
  // Clearing covers a negative saved pot as well, which is dropped without being paid, and keeps a
  // paid one from being paid again at the next launch.
  if (pot != 0) PDM::BonusTimePot(0);
}

void MainGameUI::WireBonusTime() {
  GameManager* game = GameManager::ins;
  if (!game) {
    Log::Warning("MainGameUI: no GameManager; bonus time keeps no pot");
    return;
  }
  // Reads the static flag and holds no pointer to the screen, unlike the pot callback below, which
  // needs a guarded reference.
  game->isBonusTime = [] { return MainGameUI::Isjili; };
  platform::Ref<MainGameUI> self(this);
  game->onJiliNumChanged = [self](int32_t pot) {
    // Saved as it grows, so a kill in the middle of bonus time keeps it.
    PDM::BonusTimePot(std::max(pot, 0));
    if (MainGameUI* ui = self.get()) ui->SetTextVanle(pot);
  };
  if (platform::Text* pot = num_txt.get()) game->jiliTextParent = &pot->transform();
}

// The label pointer is cleared only if it still names this screen's text, so one set by another
// owner stays in place.
void MainGameUI::UnwireBonusTime() {
  if (GameManager* game = GameManager::ins) {
    game->isBonusTime = nullptr;
    game->onJiliNumChanged = nullptr;
    if (platform::Text* pot = num_txt.get(); pot && game->jiliTextParent == &pot->transform())
      game->jiliTextParent = nullptr;
  }
  Isjili = false;
}

void MainGameUI::SetTextVanle(int32_t num) {
  if (platform::Text* t = num_txt.get()) t->setText(LocMoney::MoneyFormat(num));
}

// Adds rainbow steps, and the step that fills the meter starts bonus time. With a maximum of 3, a
// saved 2 plus 1 gives 3 and starts it; later calls return at the first line, because the saved
// value stays full until TimeUp, so a running bonus time cannot be started twice. A negative num
// counts as 0.
void MainGameUI::SliderUpdate(int num) {
  if (PDM::ImageNumSlider() > ImageNumSliderMax - 1) return;
  const int steps = std::clamp(PDM::ImageNumSlider() + std::max(num, 0), 0, ImageNumSliderMax);
  PDM::ImageNumSlider(steps);
  WriteSliderText();
  if (platform::Image* bar = imagenumslider_img.get()) {
    platform::Tweens::Kill(bar);
    platform::DOFillAmount(bar, static_cast<float>(steps) / ImageNumSliderMax, 0.2f);
  }
  if (steps < ImageNumSliderMax) return;
  StartBonusTime();
}

// Sets flags, sound and pot at once, then leaves the visible start to two delays: the banner after
// 0.3 s and BonusStartLanded after 2.2 s.
void MainGameUI::StartBonusTime() {
  ++bonusTimesStarted_;
  bonusPhase_ = BonusPhase::Starting;
  if (PDM::IsFlyBoxGiftOpen()) {
    if (bonusGiftBox)
      bonusGiftBox(35);
    else
      LogOnce("the flying gift box");
  }
  if (platform::Image* ball = jiliball_img.get()) ball->gameObject().SetActive(true);
  Sound(AUDIOTYPE::BonusTimeBGM);
  // Up from the trigger, before the clock runs: from now on money cells pay 20 instead of 10 and
  // emptied cells refill after a random wait.
  Isjili = true;
  // A guarded reference is captured, so a banner destroyed during the delay arrives as null and
  // Banner returns.
  platform::Ref<platform::SkeletonGraphic> banner = CaiHong_sp;
  RealDelay(kBannerDelay, [banner] { Banner(banner.get(), "bonus_time", "animation1"); });
  if (platform::SkeletonGraphic* fountain = Penshui_sp.get()) {
    fountain->gameObject().SetActive(true);
    fountain->state().ClearTracks();
    fountain->SetAnimation(0, "animation", true);
  }
  Sound(AUDIOTYPE::CaiHong);
  if (GameManager::ins)
    GameManager::ins->GetJiliNum(0);
  else
    PDM::BonusTimePot(0);
  SetTextVanle(0);
  if (BottomSlotsManager::ins) BottomSlotsManager::ins->InitBottomType();
  M_SDK::EventLog("BonusTime_Trigger");
  RealDelay(kStartDelay, [this] { BonusStartLanded(); });
}

// The first wave, the slot swap and the clock start together; the countdown does not wait for the
// slot machine to stop. The choice between the look hook and the background is the same one TimeUp
// makes to undo it.
void MainGameUI::BonusStartLanded() {
  if (bonusTimeLook)
    bonusTimeLook(true);
  else if (BgCtr* bg = bgCtr.get())
    bg->SetJiLi();
  if (platform::SkeletonGraphic* banner = CaiHong_sp.get()) banner->gameObject().SetActive(false);
  Wave();
  StartRoutine(SlotShow(false));
  StartRoutine(StartCountDown());
}

void MainGameUI::Wave() {
  if (BallManager::ins)
    BallManager::ins->DropBall(kWaveBalls, BallType::Green);
  else
    Log::Warning("bonus time: no BallManager for the green wave");
  if (ObstacleManager::ins) ObstacleManager::ins->AllToMoney();
  Sound(AUDIOTYPE::AllMoney);
}

// Takes one second off per turn and ends by awaiting TimeUp in the same routine. Starting from 11,
// waves come at 10 and 5 and none at 0.
platform::Routine MainGameUI::StartCountDown() {
  bonusPhase_ = BonusPhase::Counting;
  auto writeTime = [this] {
    if (platform::Text* t = Time_txt.get()) t->setText(std::to_string(maxTime) + "s");
  };
  writeTime();
  // Only a view switch holds the clock; the scratch page opens over the board without one.
  std::function<bool()> onBoard = [] { return !GameManager::ins || !GameManager::ins->IsJiLi(); };
  while (maxTime > 0) {
    co_await platform::WaitForSeconds{1.0};
    // The second is taken off only after this wait, so at most one second of the clock passes
    // while the board is away.
    platform::WaitUntil onBoardWait{onBoard};
    co_await onBoardWait;
    --maxTime;
    if (platform::Image* bar = imagenumslider_img.get()) {
      platform::Tweens::Kill(bar);
      // The bar the rainbows filled now drains: a one-second tween to the new share matches the
      // tick, so it moves without a pause.
      platform::DOFillAmount(bar, static_cast<float>(maxTime) / MaxTimeMax, 1.0f);
    }
    writeTime();
    // Zero is divisible by 5 too, so without the first test a last wave would drop as the time
    // runs out.
    if (maxTime > 0 && maxTime % 5 == 0) Wave();
  }
  co_await TimeUp();
}

// Ends the bonus in two parts: flag, meter and look go back at once, while the closing banner and
// the pot wait until the scratch page and the three offer panels are closed.
platform::Routine MainGameUI::TimeUp() {
  bonusPhase_ = BonusPhase::Ending;
  Isjili = false;
  // Started, not awaited, so the slot machine returns while the waits below are still running.
  StartRoutine(SlotShow(true));
  // Refilled here because StartCountDown counts down from whatever value it finds.
  maxTime = MaxTimeMax;
  PDM::ImageNumSlider(0);
  if (platform::Image* bar = imagenumslider_img.get()) {
    platform::Tweens::Kill(bar);
    bar->setFillAmount(0);
  }
  if (bonusTimeLook)
    bonusTimeLook(false);
  else if (BgCtr* bg = bgCtr.get())
    bg->EndJiLi();
  // Must follow the reset of the saved meter, since the text is built from that value.
  WriteSliderText();

  // A missing page or hub counts as closed in these conditions, so the end cannot hang on a panel
  // that does not exist.
  std::function<bool()> scratchClosed = [] {
    const ScrapingCardSystem* page = ScrapingCardMgr::ins().scrapingCardSystem.get();
    return !page || !page->gameObject().activeInHierarchy();
  };
  platform::WaitUntil scratchClosedWait{scratchClosed};
  co_await scratchClosedWait;
  // Named awaitables: a temporary one may be destroyed twice when it is ready at once.
  std::function<bool()> dialogClosed = [] { return !UIManager::ins || !Open(UIManager::ins->adDialogUI); };
  std::function<bool()> moneyClosed = [] { return !UIManager::ins || !Open(UIManager::ins->adMoneyUI); };
  std::function<bool()> coinClosed = [] { return !UIManager::ins || !Open(UIManager::ins->adCoinUI); };
  platform::WaitUntil dialogClosedWait{dialogClosed};
  co_await dialogClosedWait;
  platform::WaitUntil moneyClosedWait{moneyClosed};
  co_await moneyClosedWait;
  platform::WaitUntil coinClosedWait{coinClosed};
  co_await coinClosedWait;

  if (platform::Image* ball = jiliball_img.get()) ball->gameObject().SetActive(false);
  Sound(AUDIOTYPE::MainBGM);
  Banner(CaiHong_sp.get(), "times_up", "animation2");
  if (ObstacleManager::ins) ObstacleManager::ins->CreateSceneObstacleForConfig();
  co_await platform::WaitForSecondsRealtime{kStartDelay};
  if (platform::SkeletonGraphic* banner = CaiHong_sp.get()) banner->gameObject().SetActive(false);
  if (platform::SkeletonGraphic* fountain = Penshui_sp.get()) fountain->gameObject().SetActive(false);
  PDM::UIJiLiNum(PDM::UIJiLiNum() + 1);
  bonusPhase_ = BonusPhase::Filling;
  // Read before the branches below set the pot to zero, or the award would be lost.
  const int32_t pot = GameManager::ins ? GameManager::ins->GetJiliNum() : PDM::BonusTimePot();
  if (bonusAwardWheel) {
    bonusAwardWheel(pot);
    co_return;
  }
  if (AdJiliAwardUI* wheel = UIManager::ins ? UIManager::ins->adJiliAwardUI.get() : nullptr) {
    // The wheel owns the pot from here (paid multiplied after a video, or declined); the saved pot is
    // emptied so a later launch does not pay it again.
    if (GameManager::ins)
      GameManager::ins->GetJiliNum(0);
    else
      PDM::BonusTimePot(0);
    wheel->Show(pot);
    co_return;
  }
  LogOnce("the award wheel");
  // Without a wheel in the scene the pot is paid as it stands, so nothing earned is lost.
  if (GameManager::ins) {
    GameManager::ins->GetJiliNum(0);
    if (pot > 0) GameManager::ins->AddMoney(pot, false, "bonusTime", 1);
  } else {
    PDM::BonusTimePot(0);
    if (pot > 0) PDM::Money(PDM::Money() + pot);
  }
}

// With false the machine goes and the jiLi panel comes; with true the reverse. Without a machine
// only the panel changes, and at once.
platform::Routine MainGameUI::SlotShow(bool IsShow) {
  SlotMachineManager* machine = SlotMachineManager::ins;
  if (!machine) {
    if (platform::GameObject* panel = jiLi.get()) panel->SetActive(!IsShow);
    co_return;
  }
  machine->Cancel();
  if (platform::GameObject* fx = machine->allToMoneyFx.get()) {
    platform::Tweens::Kill(fx->transform());
    platform::DOScale(fx->transform(), 0, 0.3f);
  }
  // The machine may be destroyed during the waits: that ends the first wait, and the check after
  // the second one leaves before touching it.
  platform::Ref<SlotMachineManager> held(machine);
  std::function<bool()> stopped = [held] { return !held.get() || !held->isRun; };
  platform::WaitUntil stoppedWait{stopped};
  co_await stoppedWait;
  co_await platform::WaitForSeconds{1.0};
  SlotMachineManager* m = held.get();
  if (!m) co_return;
  // Called while the machine is still active, before the next line switches it off.
  if (!IsShow) m->AniPlayEnd();
  m->gameObject().SetActive(IsShow);
  if (MainGameView::ins) MainGameView::ins->StartMachineSlotsShow(IsShow);
  if (platform::GameObject* panel = jiLi.get()) panel->SetActive(!IsShow);
}

}  // namespace Plonq
