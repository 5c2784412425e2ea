/*
 * Runs the slot machine from trigger to payout. StartMachine picks the band for the player's
 * money, draws a row into currentReward and starts the reels; the StopMachine routine then lands
 * them one by one, shows the win and calls ApplyOutcome, which pays and ends the run through
 * EndSteps. The result is therefore fixed before the reels turn, and they merely display it. isRun
 * refuses a second start and also lets the reels move, so it falls only after a short delay in
 * Ready. Cell changes, saved progress and some rewards go through replaceable hooks, and Awake
 * must have loaded the tables before a run.
 */
#include "board/SlotMachineManager.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "ad_offers/BtnAdType.h"
#include "board/BallManager.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineItem.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/DebugLogPage.h"
#include "shell/EVENTLOG.h"
#include "shell/LocalizationRes.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/RewardListUI.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
using PDM = PlayerDataManager;

// Above this coin balance a drawn CoinToLightCoin becomes Null.
constexpr int32_t kLightCoinCoinLimit = 4800000;
// The fourth big board reward asks for an interstitial.
constexpr int32_t kBigRewardsPerInterstitial = 3;
// Seconds until Offer may propose another spin.
constexpr float kOfferCooldown = 120;
// Seconds isRun stays true after a run has ended or been cancelled.
constexpr float kReadyDelay = 0.5f;
// Seconds from the start of a run to the stop of the first reel.
constexpr float kStopDelay = 2;
// Local units per frame, not per second.
constexpr float kReelSpeed = 30;
// Seconds between reel starts: the three reels begin at 0, 0.15 and 0.3.
constexpr float kReelStagger = 0.15f;
// Gift cards are complete at 1,000,000 and the money bar at 88 pieces.
constexpr int kGiftCardNearlyFull = 949999;
// Both limits are compared with a strict "greater than", so rows drop out from 87 pieces and from
// 950,000 on a gift card.
constexpr int kMoneyBarNearlyFull = 86;

void Play(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

void FunctionTrigger(const char* detail, bool result) {
  M_SDK::TaEventLog(
      "function_trigger",
      {{"trigger_from", "ballEnterSlot"}, {"trigger_detall", detail}, {"function_result", result}});
}

// Outcomes after which the machine offers one more spin.
bool OffersAfter(SlotMachineType t) {
  switch (t) {
    case SlotMachineType::AllToMoney:
    case SlotMachineType::CoinToLightCoin:
    case SlotMachineType::DropBall:
    case SlotMachineType::AddBall:
    case SlotMachineType::AllToSmallCoin:
    case SlotMachineType::AllToBigMoney:
      return true;
    default:
      return false;
  }
}

void PlayOnce(platform::SkeletonAnimation* ani, const char* name, bool loop = false) {
  if (ani) ani->SetAnimation(0, name, loop);
}

// Each entry looks its manager up when called, not when the hooks are built, so the hooks may be
// created before those managers exist.
SlotMachineManager::Hooks DefaultHooks() {
  SlotMachineManager::Hooks h;
  h.changeBoard = [](SlotMachineType type, int32_t addQty) {
    ObstacleManager* cells = ObstacleManager::ins;
    if (!cells) {
      Log::Error("slot machine: no cell manager for " + SlotMachineTypeName(type));
      return;
    }
    switch (type) {
      case SlotMachineType::AllToMoney:
        cells->AllToMoney();
        break;
      case SlotMachineType::EmptyToMoney:
        // The one board change here that uses the row's quantity.
        cells->EmptyToMoneyCount(addQty);
        break;
      case SlotMachineType::CoinToLightCoin:
        cells->AllToLightCoin();
        break;
      case SlotMachineType::Row4ToIceMoney:
        cells->Row4ToIceMoney();
        break;
      case SlotMachineType::FixedPosToBoom:
        cells->slotMachineBoomReward();
        break;
      case SlotMachineType::AllToSmallCoin:
        cells->AllEmptyToCoin();
        break;
      case SlotMachineType::AllToBigMoney:
        cells->AllToBigMoney();
        break;
      default:
        Log::Error("slot machine: " + SlotMachineTypeName(type) + " changes no cells");
    }
  };
  // The saved GameData, through the cash-out ladder that owns it.
  h.gameDataProgress = [](SlotMachineType type) {
    const NewTiXianManager* ladder = NewTiXianManager::ins;
    if (!ladder || !ladder->GameData) {
      SlotMachineManager::LogMissing("the saved prop progress (GameData)");
      // Zero reads as no progress, so ApplyNearCompletion leaves the prop rows in the draw.
      return 0;
    }
    const Data::GameData& data = *ladder->GameData;
    switch (type) {
      case SlotMachineType::Sphora:
        return data.sephoraNum.Value();
      case SlotMachineType::Amazon:
        return data.amazonNum.Value();
      case SlotMachineType::Moneybar:
        return data.moneyBarNum.Value();
      default:
        return 0;
    }
  };
  h.addSlotNum = [] {
    NewTiXianManager* ladder = NewTiXianManager::ins;
    if (!ladder || !ladder->GameData) {
      SlotMachineManager::LogMissing("the saved slot counter (GameData)");
      return;
    }
    auto& slotNum = ladder->GameData->slotNum;
    // The counter stays at INT32_MAX, as one more step would overflow the signed value.
    if (slotNum.Value() < INT32_MAX) slotNum.SetValue(slotNum.Value() + 1);
  };
  // The prop dialog and the fruits come with their owners; until then the empty entries answer
  // neutrally and log once.
  return h;
}

}  // namespace

// Built on first use and shared: the returned reference lets a caller replace single entries for
// everyone until ResetHooks.
SlotMachineManager::Hooks& SlotMachineManager::hooks() {
  static Hooks h = DefaultHooks();
  return h;
}

void SlotMachineManager::ResetHooks() { hooks() = DefaultHooks(); }

// Warns once per distinct text for the life of the process, so a check repeated on every run does
// not flood the log.
void SlotMachineManager::LogMissing(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) Log::Warning("slot machine: " + what + " is not available yet");
}

// --- lifecycle ---

void SlotMachineManager::Awake() {
  ins = this;
  slot777Config = LoadSlot777Config();
  hole777Config = LoadHole777Config();
  if (platform::Button* btn = btnRewardList.get()) {
    // The listener holds a Ref instead of a bare pointer, so a click after this object is gone
    // finds null and does nothing.
    platform::Ref<SlotMachineManager> self(this);
    btn->onClick.AddListener([self] {
      if (SlotMachineManager* m = self.get()) m->OnRewardListClick();
    });
  }
  // Starts collapsed, because WinDisplay reveals it by scaling up. The banner below is flat only
  // in x, so it unfolds sideways.
  if (platform::SpriteRenderer* cd = countDown.get()) cd->transform().setLocalScale({0, 0, 0});
  if (platform::GameObject* banner = win.get()) banner->transform().setLocalScale({0, 1, 1});
  if (platform::GameObject* fx = allToMoneyFx.get()) fx->SetActive(false);
  if (platform::SpriteRenderer* tips = winTips.get()) {
    tips->transform().setLocalScale({0, 0, 0});
    tips->setColor({1, 1, 1, 0});
  }
  const auto& children = transform().children();
  // The last child hosts the effects and the first gives the origin of flying balls; a machine
  // without children uses its own transform for both.
  effectHome = children.empty() ? &transform() : children.back();
  const platform::Vec3 first = children.empty() ? transform().position() : children.front()->position();
  effecOrigin = first;

  auto& parts = GameManager::viewParts();
  // The callbacks go through ins rather than a captured this, so they do nothing once OnDestroy
  // has cleared it.
  parts.cancelSlotMachine = [] {
    if (ins) ins->Cancel();
  };
  parts.allToMoneyFx = []() -> platform::GameObject* { return ins ? ins->allToMoneyFx.get() : nullptr; };
}

void SlotMachineManager::Start() {
  // The rest position must be taken before any shake, since RunStartDisplay, StopMachine and
  // Cancel put the frame back to it.
  if (platform::GameObject* f = frame.get()) frameOldPos = f->transform().localPosition();
  // Balls paid by the machine fly from its first child; other origins stay as they were.
  if (GameManager* game = GameManager::ins) {
    // The handler already installed is kept and wrapped; it still answers for trigger indices
    // other than 0, or when the coin area or the machine is absent.
    auto previous = game->ballFlyOrigin;
    platform::Ref<GameManager> gm(game);
    game->ballFlyOrigin = [previous, gm](int triggerIndex, int bottomSlotIndex) -> platform::Vec3 {
      GameManager* g = gm.get();
      platform::Transform* area = g && g->coinParitcle ? &g->coinParitcle->transform() : nullptr;
      if (triggerIndex == 0 && area && ins) {
        // Two conversions are needed: world to screen through the main camera, then screen to the
        // coin area's local space. Without a camera the world point is used as it is.
        platform::Vec3 screen = effecOrigin;
        if (platform::Camera* cam = platform::Camera::main())
          screen = platform::Vec3(cam->WorldToScreenPoint({effecOrigin.x, effecOrigin.y}), 0);
        return area->InverseTransformPoint(screen);
      }
      return previous ? previous(triggerIndex, bottomSlotIndex) : platform::Vec3{};
    };
  }
}

void SlotMachineManager::Update() {
#ifdef PLONQ_DEV_TOOLS
  // Developer key: a fruit flies from the win tip, as the Fruit outcome does.
  if (platform::Keyboard::GetKeyDown('b')) {
    if (hooks().fruit)
      hooks().fruit(WinTipsScreenPoint());
    else
      LogMissing("the fruit collection");
  }
#else
  // Nothing to do each frame: the engine stops calling.
  Behaviour::Update();
#endif
}

void SlotMachineManager::OnDestroy() {
  // Only the registered instance may clear the shared state; otherwise destroying a duplicate
  // would unhook the live machine.
  if (ins != this) return;
  RemoveInterstitialHandlers();
  if (isRunTimer) isRunTimer->Cancel();
  if (offerCooldown_) offerCooldown_->Cancel();
  for (auto& t : ballTimers_)
    if (t) t->Cancel();
  ballTimers_.clear();
  ins = nullptr;
  // A raw pointer to a child transform, which must not outlive this object.
  effectHome = nullptr;
  auto& parts = GameManager::viewParts();
  parts.cancelSlotMachine = nullptr;
  parts.allToMoneyFx = nullptr;
}

// --- the run ---

void SlotMachineManager::StartMachine(bool forceWin, bool fromAd, SlotTriggerType trigger) {
  if (MainGameUI::Isjili) return;
  if (isRun) {
    FunctionTrigger("Run_true", false);
    Log::Info("slot machine: a run is under way; this start is refused");
    return;
  }
  // Logged before the view check, so it says that no run was under way, not that one begins.
  FunctionTrigger("Run_false", true);
  GameManager* game = GameManager::ins;
  if (!game || game->currentGameViewType != GameViewType::MainGame) {
    Log::Info("slot machine: the board is not the current view; no run");
    return;
  }
  triggerType = trigger;
  ++runsStarted_;
  RunStartDisplay();
  // The reels' Update returns early while this is false, so without it they would get a speed but
  // stand still.
  isRun = true;

  // Must come before the band's rows are copied below, or this run would still draw with the old
  // weights.
  ApplyNearCompletion();
  curConfigDic = trigger == SlotTriggerType::hole ? &hole777Config : &slot777Config;
  SlotMachineBand* band = ChooseSlotMachineBand(
      *curConfigDic, PDM::Money(), trigger == SlotTriggerType::hole ? "hole table" : "slot table");
  // A copy, so later changes to the tables do not touch the run. An empty table gives no rows, and
  // Draw then answers Null.
  currentSlotMachineConfig = band ? band->rows : std::vector<SlotMachine>{};
  currentReward = Draw(currentSlotMachineConfig, forceWin, fromAd);
  M_SDK::TaEventLog("slot_machines_win", {{"reward_id", SlotMachineTypeName(currentReward.type)}});

  // A row with img "4-4-4" sends all three reels to symbol 4; a row without readable symbols gets
  // a random line that is not three of a kind.
  std::array<int, 3> symbols{};
  if (auto s = currentReward.Symbols())
    symbols = *s;
  else
    symbols = GetNullImgs();
  for (int i = 0; i < 3; ++i)
    if (SlotMachineItem* reel = slotMachineItems[static_cast<size_t>(i)].get())
      reel->StartMachine(kReelSpeed, static_cast<float>(i) * kReelStagger, symbols[static_cast<size_t>(i)]);

  if (stopMachineCor) StopRoutine(stopMachineCor);
  // The routine reads currentReward when it finishes, so the draw above has to be done by now.
  stopMachineCor = StartRoutine(StopMachine(kStopDelay, fromAd));
}

// Picks a row by weight. Each table entry holds the row's index in the band, so entries still
// point at the right row after forceWin has filtered some out. The last check can replace even a
// forced win by Null.
SlotMachine SlotMachineManager::Draw(const std::vector<SlotMachine>& band, bool forceWin, bool fromAd) {
  probabilityConfig.clear();
  adProbabilityConfig.clear();
  for (size_t i = 0; i < band.size(); ++i) {
    const SlotMachine& row = band[i];
    // The filter looks at the normal weight for ad runs too: a row with probability 0 is left out
    // of a forced win even if its adProbability is positive.
    if (forceWin && !(row.probability > 0 && row.type != SlotMachineType::Null)) continue;
    probabilityConfig.emplace_back(static_cast<int>(i), row.probability);
    adProbabilityConfig.emplace_back(static_cast<int>(i), row.adProbability);
  }
  const WeightTable<int>& weights = fromAd ? adProbabilityConfig : probabilityConfig;
  // The redraw below ends only when some row may come out.
  const bool candidate = std::any_of(weights.begin(), weights.end(), [&band](const auto& w) {
    return w.second > 0 && band[static_cast<size_t>(w.first)].type != SlotMachineType::InPowerBall;
  });
  SlotMachine out;
  if (!candidate) {
    Log::Error("slot machine: the band has no row that may come out; the run shows Null");
    // The band's own Null row is preferred because it carries its own fields; without one, the
    // default SlotMachine is also of type Null.
    const SlotMachine* null = nullptr;
    for (const SlotMachine& r : band)
      if (r.type == SlotMachineType::Null) {
        null = &r;
        break;
      }
    if (null) out = *null;
  } else {
    // InPowerBall rows keep their weight but are thrown back when drawn. The candidate check above
    // guarantees some other row with a positive weight, so the loop can end.
    int index = M_Mathf::GetRandNum(weights);
    while (band[static_cast<size_t>(index)].type == SlotMachineType::InPowerBall)
      index = M_Mathf::GetRandNum(weights);
    out = band[static_cast<size_t>(index)];
  }
  // The comparison is strict: a balance of exactly 4,800,000 still gets its light coins. The Null
  // row is looked up in the whole band, as forceWin has removed it from the weights.
  if (PDM::Coin() > kLightCoinCoinLimit && out.type == SlotMachineType::CoinToLightCoin) {
    const SlotMachine* null = nullptr;
    for (const SlotMachine& r : band)
      if (r.type == SlotMachineType::Null) {
        null = &r;
        break;
      }
    if (null) {
      out = *null;
    } else {
      Log::Error("slot machine: the band has no Null row; the light coins become an empty line");
      // Type Null with an empty img, so StartMachine chooses a mixed line for the reels.
      out = SlotMachine{};
    }
  }
  return out;
}

// Takes props that are nearly complete out of the draw. The zero weights are written into
// slot777Config itself and nothing here restores them, so a row stays out until the table is
// loaded again. The hole table is not touched.
void SlotMachineManager::ApplyNearCompletion() {
  const Hooks& h = hooks();
  auto progress = [&h](SlotMachineType t) {
    if (h.gameDataProgress) return h.gameDataProgress(t);
    LogMissing("the saved prop progress (GameData)");
    return 0;
  };
  const int moneyBar = progress(SlotMachineType::Moneybar);
  const int sephora = progress(SlotMachineType::Sphora);
  const int amazon = progress(SlotMachineType::Amazon);
  // One short of the maximum already counts as full: with a maximum of 10, the row is out from 9.
  const bool woodFull = PDM::GoldWood() >= PDM::MaxGoldWood() - 1;
  for (SlotMachineBand& band : slot777Config)
    for (SlotMachine& r : band.rows) {
      if ((r.type == SlotMachineType::Moneybar && moneyBar > kMoneyBarNearlyFull) ||
          (r.type == SlotMachineType::Sphora && sephora > kGiftCardNearlyFull) ||
          (r.type == SlotMachineType::Amazon && amazon > kGiftCardNearlyFull) ||
          (r.type == SlotMachineType::GoldBrick && woodFull)) {
        // Both weights go, since an ad run draws from the second one.
        r.probability = 0;
        r.adProbability = 0;
      }
    }
}

std::array<int, 3> SlotMachineManager::GetNullImgs() const {
  const int count = static_cast<int>(ImgList.size());
  // With a single symbol the loop below could never produce a mixed line and would not end.
  if (count < 2) {
    Log::Error("slot machine: fewer than two symbols; every line is the same");
    return {0, 0, 0};
  }
  std::array<int, 3> out{};
  // Only three equal symbols are rejected: {2, 2, 5} is kept, {2, 2, 2} is drawn again.
  do {
    for (int& v : out) v = platform::Random::Range(0, count);
  } while (out[0] == out[1] && out[1] == out[2]);
  return out;
}

// Ends a run early. An outcome still waiting in the routine is dropped, and EndSteps is skipped
// with it, so such a run is not counted.
void SlotMachineManager::Cancel() {
  if (!isRun) return;
  // isRun stays true for kReadyDelay more, and the reels need that time because they move only
  // while it is set.
  Ready();
  if (stopMachineCor) StopRoutine(stopMachineCor);
  const std::array<int, 3> line = GetNullImgs();
  for (size_t i = 0; i < 3; ++i)
    if (SlotMachineItem* reel = slotMachineItems[i].get()) reel->StopMachine(line[i]);
  // The frame's endless shake ends with the run.
  AniPlayEnd();
  if (platform::GameObject* f = frame.get()) f->transform().setLocalPosition(frameOldPos);
}

// Killing the tween leaves the frame wherever the shake had moved it, so both callers set
// frameOldPos afterwards.
void SlotMachineManager::AniPlayEnd() {
  if (platform::GameObject* f = frame.get()) platform::Tweens::Kill(f->transform());
  PlayOnce(ani_money.get(), "disappear");
}

void SlotMachineManager::Ready() {
  // Restarts the wait, so an older timer cannot clear isRun too soon.
  if (isRunTimer) isRunTimer->Cancel();
  isRunTimer = platform::Timer::Register(
      kReadyDelay, [this] { isRun = false; }, this);
}

// --- the display ---

void SlotMachineManager::RunStartDisplay() {
  Play(AUDIOTYPE::SlotMachineRun);
  if (platform::GameObject* f = frame.get()) {
    platform::Transform& t = f->transform();
    platform::Tweens::Kill(t);
    // Each shake works around the position it starts from; beginning off the rest position would
    // shift the whole effect.
    t.setLocalPosition(frameOldPos);
    platform::Ref<platform::SkeletonAnimation> ani(ani_money.get());
    platform::DOShakePosition(t, 0.25f, 20, 5, 90, true).OnStart([ani] { PlayOnce(ani.get(), "appear"); });
    // The delay equals the length of the first shake, so this one follows directly. It loops
    // without end until AniPlayEnd kills it.
    platform::DOShakePosition(t, 10, 10, 100, 90, true).SetDelay(0.25f).SetLoops(-1).OnStart([ani] {
      PlayOnce(ani.get(), "loop", true);
    });
  }
  // Two lever routines at once would overwrite each other's sprite.
  if (lever_) StopRoutine(lever_);
  lever_ = StartRoutine(Lever());
}

// Plays the handle sprites forward and then back at double speed. Five sprites take 0.25 s down
// and 0.1 s for the four steps back, and the first sprite then stays.
platform::Routine SlotMachineManager::Lever() {
  Play(AUDIOTYPE::Handle);
  platform::SpriteRenderer* img = handleImg.get();
  if (!img || handles.empty()) co_return;
  for (size_t i = 0; i < handles.size(); ++i) {
    img->setSprite(handles[i]);
    co_await platform::WaitForSeconds(0.05f);
  }
  // Stops at 1 because an unsigned index would wrap below 0; sprite 0 is set after the loop.
  for (size_t i = handles.size() - 1; i >= 1; --i) {
    img->setSprite(handles[i]);
    co_await platform::WaitForSeconds(0.025f);
  }
  img->setSprite(handles[0]);
}

// Timeline from the start of a run: the reels are told to stop at 2, 3 and 4 s. A Null outcome is
// applied at 5.5 s. A win pulses its symbols at 5 s, shows its banner and tip at 6 s and is
// applied at 6.5 s. isRun falls half a second after the outcome.
platform::Routine SlotMachineManager::StopMachine(float delay, bool fromAd) {
  co_await platform::WaitForSeconds(delay);
  for (size_t i = 0; i < slotMachineItems.size(); ++i) {
    // -1 keeps the symbol given at the start, so the reels land on the drawn line.
    if (SlotMachineItem* reel = slotMachineItems[i].get()) reel->StopMachine(-1);
    Play(AUDIOTYPE::SingleTurntableStop);
    if (i + 1 == slotMachineItems.size()) {
      AniPlayEnd();
      if (platform::GameObject* f = frame.get()) f->transform().setLocalPosition(frameOldPos);
    }
    co_await platform::WaitForSeconds(1);
  }
  if (currentReward.type == SlotMachineType::Null) {
    co_await platform::WaitForSeconds(0.5f);
    ApplyOutcome(fromAd);
    co_return;
  }
  Play(AUDIOTYPE::SlotMachineWin);
  for (auto& ref : slotMachineItems) {
    SlotMachineItem* reel = ref.get();
    platform::SpriteRenderer* landed = reel ? reel->lastSpriteTemp.get() : nullptr;
    if (!landed) continue;
    platform::Transform& t = landed->transform();
    // An interrupted pulse could have left the symbol enlarged, so it is reset before the new one
    // takes its starting scale.
    platform::Tweens::Kill(t);
    t.setLocalScale({1, 1, 1});
    platform::Ref<platform::SpriteRenderer> held(landed);
    // Two passes of 0.5 s, up to 1.3 and back, fill the one-second wait that follows.
    platform::DOScale(t, 1.3f, 0.5f).SetLoops(2, platform::LoopType::Yoyo).OnComplete([held] {
      if (platform::SpriteRenderer* s = held.get()) s->transform().setLocalScale({1, 1, 1});
    });
  }
  co_await platform::WaitForSeconds(1);
  WinDisplay();
  co_await platform::WaitForSeconds(0.5f);
  ApplyOutcome(fromAd);
}

void SlotMachineManager::WinDisplay() {
  if (platform::SpriteRenderer* cd = countDown.get()) {
    // The middle reel stands for the line, since a win with readable symbols shows its own there;
    // imgIndex is the reel's target, not its sprite.
    SlotMachineItem* middle = slotMachineItems[1].get();
    const std::string look = middle ? SymbolLook(middle->imgIndex) : std::string();
    if (!look.empty()) cd->setSprite(look);
    platform::Transform& t = cd->transform();
    platform::Tweens::Kill(t);
    platform::DOScale(t, 1, 0.1f);
    // Starts at 1.1 s and ends at 1.2 s; the banner below uses the same times.
    platform::DOScale(t, 0, 0.1f).SetDelay(1.1f);
  }
  if (platform::GameObject* banner = win.get()) {
    platform::Transform& t = banner->transform();
    platform::Tweens::Kill(t);
    platform::DOScale(t, platform::Vec3{1, 1, 1}, 0.1f);
    platform::DOScale(t, platform::Vec3{0, 1, 1}, 0.1f).SetDelay(1.1f);
  }
  platform::Vibrator::Vibrate(50);
  if (platform::SpriteRenderer* tips = winTips.get()) {
    std::string look;
    // DropBall has two tips, for balls that drop at once (duration 0 or less) and for a timed
    // drop. Other types take the first matching entry of the tip list, and a type without one
    // keeps the previous sprite.
    if (currentReward.type == SlotMachineType::DropBall) {
      look = currentReward.duration <= 0 ? DropBallImmediatelyspr : DropBallInvokespr;
    } else {
      for (const auto& c : slotMachineWinTipsConfig)
        if (c.type == currentReward.type) {
          look = c.img;
          break;
        }
    }
    if (!look.empty()) tips->setSprite(look);
    platform::Transform& t = tips->transform();
    platform::Tweens::Kill(t);
    // The scale tweens belong to the transform and the fade to the renderer, so each target needs
    // its own kill.
    platform::Tweens::Kill(tips);
    // The last fade left the alpha at 0; without this the tip would stay invisible.
    tips->setColor(platform::Color::white());
    platform::Ref<platform::SpriteRenderer> held(tips);
    platform::DOScale(t, 1, 0.3f).SetEase(platform::Ease::OutBack);
    platform::DOFade(tips, 0, 0.1f).SetDelay(1.3f).OnComplete([held] {
      if (platform::SpriteRenderer* s = held.get()) s->transform().setLocalScale({0, 0, 0});
    });
  }
}

// Gives an empty string for an index outside the list, which callers take as "keep the current
// sprite".
std::string SlotMachineManager::SymbolLook(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= ImgList.size()) return {};
  return ImgList[static_cast<size_t>(index)];
}

// Without a win tip the machine's own position is used, and without a main camera the world point
// is returned unconverted.
platform::Vec3 SlotMachineManager::WinTipsScreenPoint() const {
  const platform::SpriteRenderer* tips = winTips.get();
  const platform::Vec3 world = tips ? tips->transform().position() : transform().position();
  if (platform::Camera* cam = platform::Camera::main())
    return platform::Vec3(cam->WorldToScreenPoint({world.x, world.y}), 0);
  return world;
}

void SlotMachineManager::OnRewardListClick() {
  Play(AUDIOTYPE::ButtonClick);
  if (PlayerStateHooks::IsRewardClosed()) return;
  UIManager* hub = UIManager::ins;
  RewardListUI* page = hub ? hub->rewardListUI.get() : nullptr;
  if (!page) {
    LogMissing("the reward list");
    return;
  }
  // hub is not null here, because page is null whenever hub is.
  hub->AniOpenOtherUI(page->Cg());
  M_SDK::EventLog(EVENTLOG::RewardListUI, "open_from", "ClickSlotMachine");
}

void SlotMachineManager::OnLanguageUpdate() {
  // Changes the stored tip list, so the new images appear from the next WinDisplay on, while a tip
  // already showing keeps its sprite.
  for (auto& c : slotMachineWinTipsConfig) {
    if (c.type == SlotMachineType::EmptyToMoney) c.img = LocalizationRes::GetLocIconOr("mmbig5", c.img);
    if (c.type == SlotMachineType::Row4ToIceMoney) c.img = LocalizationRes::GetLocIconOr("mmbig3", c.img);
  }
}

// --- the outcome ---

void SlotMachineManager::ApplyOutcome(bool fromAd) {
  // Reached only from the end of the StopMachine routine, so once per run and not at all for a run
  // cancelled before that point.
  ++outcomesApplied_;
  const Hooks& h = hooks();
  const SlotMachineType type = currentReward.type;
  auto board = [&h, this](SlotMachineType t) {
    if (h.changeBoard) h.changeBoard(t, currentReward.addQty);
  };
  switch (type) {
    case SlotMachineType::Null:
    case SlotMachineType::InPowerBall:
      if (!fromAd)
        M_SDK::TaEventLog("function_trigger", {{"trigger_from", "SlotMachineGetNull"},
                                               {"trigger_detall", "ShowAdPage"},
                                               {"function_result", true}});
      break;
    case SlotMachineType::AllToMoney:
      // Must be raised before BigReward, which compares it. CoinToLightCoin adds to the same
      // counter, so two wins of each kind also make four.
      PDM::SlotMachineBigRewardTimes(PDM::SlotMachineBigRewardTimes() + 1);
      if (UIManager::ins) UIManager::ins->CloseAllDialogUI();
      if (platform::GameObject* fx = allToMoneyFx.get()) {
        fx->SetActive(true);
        fx->transform().setLocalScale({0, 0, 0});
        platform::Tweens::Kill(fx->transform());
        platform::DOScale(fx->transform(), 1, 0.3f);
        platform::Ref<platform::GameObject> held(fx);
        // Shrinks from 1.8 to 2.1 s and only then switches the object off, so the animation can be
        // seen to its end.
        platform::DOScale(fx->transform(), 0, 0.3f).SetDelay(1.8f).OnComplete([held] {
          if (platform::GameObject* g = held.get()) g->SetActive(false);
        });
      }
      BigReward(type);
      break;
    case SlotMachineType::CoinToLightCoin:
      PDM::SlotMachineBigRewardTimes(PDM::SlotMachineBigRewardTimes() + 1);
      BigReward(type);
      break;
    case SlotMachineType::EmptyToMoney:
    case SlotMachineType::Row4ToIceMoney:
    case SlotMachineType::FixedPosToBoom:
    case SlotMachineType::AllToSmallCoin:
    case SlotMachineType::AllToBigMoney:
      // These change the cells straight away, without the interstitial and the free balls of
      // BigReward.
      board(type);
      break;
    case SlotMachineType::DropBall:
      if (MainGameView* view = MainGameView::ins)
        view->GuanDaoShow();
      else
        Log::Error("slot machine: no main view for the drop pipe");
      break;
    case SlotMachineType::AddBall:
      // The row's own quantity is replaced by the 30 balls paid, so currentReward agrees with the
      // payout when EndSteps prints it.
      currentReward.addQty = 30;
      if (GameManager* game = GameManager::ins) game->AddBall(30, true, "slotMachine", 0, {}, 0);
      break;
    case SlotMachineType::Sphora:
    case SlotMachineType::Amazon:
    case SlotMachineType::Moneybar:
    case SlotMachineType::GoldBrick:
      if (h.propReward)
        h.propReward(type);
      else
        LogMissing("the prop reward dialog (" + SlotMachineTypeName(type) + ")");
      break;
    case SlotMachineType::Fruit:
      if (h.fruit)
        h.fruit(WinTipsScreenPoint());
      else
        LogMissing("the fruit collection");
      break;
  }
  if (OffersAfter(type)) Offer(fromAd);
  // Does not wait for an interstitial: the run ends here even if BigReward has left its reward to
  // the ad's handlers.
  EndSteps();
}

// Pays a big reward now, or after an interstitial on every fourth one. The type is captured by the
// handlers because currentReward may belong to a later run by the time the ad closes.
void SlotMachineManager::BigReward(SlotMachineType type) {
  if (PDM::SlotMachineBigRewardTimes() > kBigRewardsPerInterstitial) {
    // Reset even when no ad can be shown, so the next attempt comes four big rewards later.
    PDM::SlotMachineBigRewardTimes(0);
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsInterstitialVideoReady() && ads->canShowInterstitial) {
      // closeId_ and errorId_ remember one pair only, so an earlier pair has to be removed before
      // they are overwritten.
      RemoveInterstitialHandlers();
      platform::Ref<SlotMachineManager> self(this);
      closeId_ = ads->onInterstitialClose.Add([self, type] {
        SlotMachineManager* m = self.get();
        if (!m) return;
        // Both handlers go before the reward is paid, so an ad that reports an error and a close
        // pays once.
        m->RemoveInterstitialHandlers();
        m->BigRewardChange(type);
        const int32_t n = PDM::TodaySlotManchineInterstitialCount() + 1;
        PDM::TodaySlotManchineInterstitialCount(n);
        M_SDK::TaEventLog("slotMachineInterstitial", {{"rewardContent", SlotMachineTypeName(type)},
                                                      {"todaySlotManchineInterstitialCount", n}});
      });
      // An ad that fails to show still leaves the player the won outcome.
      errorId_ = ads->onInterstitialError.Add([self, type] {
        SlotMachineManager* m = self.get();
        if (!m) return;
        m->RemoveInterstitialHandlers();
        m->BigRewardChange(type);
      });
      // Called after both handlers are in place, so a result reported during the call is not
      // missed.
      ads->ShowIv(SlotMachineTypeName(type));
      return;
    }
  }
  BigRewardChange(type);
}

// Changes the board, then drops the free balls after a pause. Light coins wait 2.3 times as long:
// with an invokeTime of 2, that is 4.6 s instead of 2.
void SlotMachineManager::BigRewardChange(SlotMachineType type) {
  if (hooks().changeBoard) hooks().changeBoard(type, currentReward.addQty);
  const float wait = type == SlotMachineType::CoinToLightCoin ? invokeTime * 2.3f : invokeTime;
  // Copied, so a later change of freeBallCount does not affect a drop that is already waiting.
  const int count = freeBallCount;
  // Removes finished timers to keep the list short; what remains is what OnDestroy must cancel.
  std::erase_if(ballTimers_, [](const auto& t) { return !t || t->isDone() || t->isCancelled(); });
  ballTimers_.push_back(platform::Timer::Register(
      wait, [this, count] { DropBall(count); }, this));
}

void SlotMachineManager::DropBall(int count) {
  BallManager* balls = BallManager::ins;
  if (!balls) {
    Log::Error("slot machine: no ball pool for the free balls");
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Each ball gets its own offset within a square around freeBallOrigin, so they do not all
    // start at one point.
    const platform::Vec2 at{freeBallOrigin.x + platform::Random::Range(-freeBallRange, freeBallRange),
                            freeBallOrigin.y + platform::Random::Range(-freeBallRange, freeBallRange)};
    balls->DropBall(at);
    ++freeBallsDropped_;
  }
}

// An id of 0 means no handler. The ids are cleared even without an ad controller, so repeated
// calls do nothing more.
void SlotMachineManager::RemoveInterstitialHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (closeId_) ads->onInterstitialClose.Remove(closeId_);
    if (errorId_) ads->onInterstitialError.Remove(errorId_);
  }
  closeId_ = 0;
  errorId_ = 0;
}

// A spin won from an ad does not lead to another offer, and is777Start blocks further ones for
// kOfferCooldown seconds.
void SlotMachineManager::Offer(bool fromAd) {
  if (fromAd || !is777Start) return;
  if (UIManager* hub = UIManager::ins) hub->ShowAdDialogUI(BtnAdType::OneMoreSlots, "", false, false);
  // Cleared even when no UIManager was there to show the dialog, so the cooldown starts either
  // way.
  is777Start = false;
  // A timer, not a routine: it keeps running while bonus time hides the machine.
  if (offerCooldown_) offerCooldown_->Cancel();
  offerCooldown_ = platform::Timer::Register(
      kOfferCooldown, [this] { is777Start = true; }, this);
}

// Last step of a completed run, whatever its outcome: updates the developer readout, schedules the
// release of isRun and saves the run count. The event carries the count including this run.
void SlotMachineManager::EndSteps() {
  if (DebugLogPage* page = DebugLogPage::ins)
    if (platform::Text* text = page->slotMachineTypeText) text->setText(currentReward.ToString());
  Ready();
  const int32_t runs = PDM::RunSlotMachineTimes() + 1;
  PDM::RunSlotMachineTimes(runs);
  M_SDK::TaEventLog("rotate_slots", {{"slots_num", runs}});
}

}  // namespace Plonq
