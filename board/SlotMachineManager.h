#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/SlotMachine.h"
#include "board/SlotMachineType.h"
#include "board/SlotTriggerType.h"
#include "helpers/math/M_Mathf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/ILocalization.h"

namespace platform {
class Button;
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Timer;
class Transform;
}  // namespace platform

namespace Plonq {

class SlotMachineItem;

// The look of an outcome's tip on the machine.
struct SlotMachineWinTipsConfig {
  SlotMachineType type = SlotMachineType::Null;
  std::string img;
};

// The board's three-reel slot machine: draws a run's outcome by weight from a money-banded table
// before the reels move, steers the reels to show it, and when they have stopped applies it to the
// board and the balances. After the big board rewards it counts toward an interstitial ad, and after
// most rewards it pays on its own it offers one more spin for a rewarded video.
class SlotMachineManager : public platform::Behaviour, public ILocalization {
 public:
  // What the machine asks of features that come with later screens. Empty entries log once (by
  // name) and answer neutrally; the board's own effects are wired by default.
  struct Hooks {
    // The board change of an outcome (AllToMoney, EmptyToMoney with its amount, CoinToLightCoin,
    // Row4ToIceMoney, FixedPosToBoom, AllToSmallCoin, AllToBigMoney). Default: the cell manager.
    std::function<void(SlotMachineType, int32_t addQty)> changeBoard;
    // The prop reward dialog for Sphora, Amazon, Moneybar and GoldBrick.
    std::function<void(SlotMachineType)> propReward;
    // A fruit: add one and fly it from `screenPoint` to the fruit button.
    std::function<void(platform::Vec3 screenPoint)> fruit;
    // The saved progress of GameData: the gift cards (Sphora, Amazon, of 1,000,000) and the money
    // bar's pieces (Moneybar).
    std::function<int(SlotMachineType)> gameDataProgress;
    // A ball passed the moving 777 hole: GameData's slot counter goes up by one.
    std::function<void()> addSlotNum;
  };
  static Hooks& hooks();
  static void ResetHooks();
  // Logs that `what` is not available yet, once per name in this process.
  static void LogMissing(const std::string& what);

  static inline SlotMachineManager* ins = nullptr;
  // Parent of the board's conversion flights (the machine's last child) and their world start point
  // (the machine's first child).
  static inline platform::Transform* effectHome = nullptr;
  static inline platform::Vec3 effecOrigin{};

  // --- scene values: the display ---
  std::array<platform::Ref<SlotMachineItem>, 3> slotMachineItems;
  // The symbol looks; an outcome's `img` indexes this list.
  std::vector<std::string> ImgList;
  platform::Ref<platform::SpriteRenderer> handleImg;
  std::vector<std::string> handles;
  // The machine's frame (everything that shakes) and its position when the scene starts.
  platform::Ref<platform::GameObject> frame;
  platform::Vec3 frameOldPos{};
  // The money animation on the machine: "appear", "loop", "disappear".
  platform::Ref<platform::SkeletonAnimation> ani_money;
  // The middle reel's symbol, large; the win banner; the outcome's tip.
  platform::Ref<platform::SpriteRenderer> countDown;
  platform::Ref<platform::GameObject> win;
  platform::Ref<platform::SpriteRenderer> winTips;
  std::vector<SlotMachineWinTipsConfig> slotMachineWinTipsConfig;
  std::string DropBallImmediatelyspr;
  std::string DropBallInvokespr;
  // The effect of AllToMoney (shown while it plays, shrunk by the view switch and bonus time).
  platform::Ref<platform::GameObject> allToMoneyFx;
  platform::Ref<platform::Button> btnRewardList;
  // Seconds before the 20 free balls of AllToMoney (CoinToLightCoin waits 2.3 times as long).
  float invokeTime = 0.8f;
  // Free balls of the two big rewards, dropped within this many world units of the origin.
  int freeBallCount = 20;
  float freeBallRange = 2;
  platform::Vec2 freeBallOrigin{0, 8};

  // --- tables and state ---
  SlotMachineTable slot777Config;
  SlotMachineTable hole777Config;
  // A run is under way: from its start until 0.5 s after its end.
  bool isRun = false;
  SlotMachine currentReward;
  SlotTriggerType triggerType = SlotTriggerType::slot;
  // Row index of the band list to weight, for normal and ad runs; rebuilt for each run.
  WeightTable<int> probabilityConfig;
  WeightTable<int> adProbabilityConfig;
  std::vector<SlotMachine> currentSlotMachineConfig;
  SlotMachineTable* curConfigDic = nullptr;
  // The one-more-spin offer may be made (again 120 s after it was).
  bool is777Start = true;
  std::shared_ptr<platform::Timer> isRunTimer;
  platform::RoutineHandle stopMachineCor;

  // Starts a run when the machine may run: not in bonus time, not while running, only on the board.
  void StartMachine(bool forceWin = false, bool fromAd = false,
                    SlotTriggerType trigger = SlotTriggerType::slot);
  // Ends a run under way without a reward: the reels stop on a losing line.
  void Cancel();
  // Stops the frame's movement and plays "disappear" on the money animation.
  void AniPlayEnd();
  // Three symbol indices, not all equal.
  std::array<int, 3> GetNullImgs() const;

  // The near-completion rule on the slot table: zero weights for props nearly complete.
  void ApplyNearCompletion();
  // The outcome of a run for these settings, drawn from `band` (empty: the first Null row, logged).
  SlotMachine Draw(const std::vector<SlotMachine>& band, bool forceWin, bool fromAd);

  // Runs started in this process; interstitials the machine is waiting on.
  int runsStarted() const { return runsStarted_; }
  bool interstitialPending() const { return closeId_ != 0 || errorId_ != 0; }
  // Free balls dropped by the machine in this process.
  int freeBallsDropped() const { return freeBallsDropped_; }
  // The outcome was applied (the stop sequence's display has ended).
  int outcomesApplied() const { return outcomesApplied_; }

  void OnRewardListClick();
  void OnLanguageUpdate() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Routine StopMachine(float delay, bool fromAd);
  platform::Routine Lever();
  void RunStartDisplay();
  void WinDisplay();
  void ApplyOutcome(bool fromAd);
  // AllToMoney and CoinToLightCoin: the big-reward count and the interstitial rule.
  void BigReward(SlotMachineType type);
  void BigRewardChange(SlotMachineType type);
  void Offer(bool fromAd);
  void EndSteps();
  void Ready();
  void DropBall(int count);
  void RemoveInterstitialHandlers();
  std::string SymbolLook(int index) const;
  platform::Vec3 WinTipsScreenPoint() const;

  platform::RoutineHandle lever_;
  std::shared_ptr<platform::Timer> offerCooldown_;
  std::vector<std::shared_ptr<platform::Timer>> ballTimers_;
  int closeId_ = 0;
  int errorId_ = 0;
  int runsStarted_ = 0;
  int freeBallsDropped_ = 0;
  int outcomesApplied_ = 0;
};

}  // namespace Plonq
