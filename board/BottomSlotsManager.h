#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/ObstacleType.h"
#include "board/SlotsProp.h"
#include "board/SlotsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/ILocalization.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Plonq {

class ObstacleController;
class SlotsController;

// The row of bottom holes: owns the two reward tables and the list of holes, gives the opening
// rewards, answers whether a cell generator may be shown, and runs the all-lit effect and the pipe jet.
class BottomSlotsManager : public platform::Behaviour, public ILocalization {
 public:
  // What the holes ask of the rest of the game. Each entry is wired to its owner by default (see
  // the source) and may be replaced, by tests or by a scene without that owner; an empty entry
  // answers neutrally and logs.
  struct Hooks {
    // Cells.
    std::function<bool(ObstacleType)> boardHasCell;
    // A cell of `area` (0 to 2; -1 any area) that may become `type`; null when there is none.
    std::function<ObstacleController*(ObstacleType type, int area)> getObstacle;
    std::function<void(ObstacleController* cell, ObstacleType type)> setCellType;
    std::function<void()> allEntityToCoin;
    std::function<void()> allEmptyToCoin;
    std::function<void(int count)> entityToMoney;
    // The look of a cell type.
    std::function<std::string(ObstacleType)> cellSprite;
    // Slot machine.
    std::function<bool()> slotMachineRunning;
    std::function<void()> startSlotMachine;
    // Gift-card progress (of 1,000,000) for Sphora and Amazon.
    std::function<int(SlotsType)> giftCardProgress;
    // The payouts that open a dialog or a side feature (Sphora, Amazon, GoldBrick, Fruit, MoneyBuff),
    // given the hole's screen point.
    std::function<void(SlotsType, platform::Vec3 screenPoint)> featurePayout;
    // The lottery entry.
    std::function<void(const std::string& from, bool autoRun)> enterLottery;
  };
  static Hooks& hooks();
  // Back to the default wiring.
  static void ResetHooks();

  static inline BottomSlotsManager* ins = nullptr;

  // The holes, one per child in child order; shared by all instances.
  static inline std::vector<platform::Ref<SlotsController>> bottomslotsControllersList;
  // Cell types whose flights toward the board are under way.
  static inline std::vector<ObstacleType> tempFlyList;

  // --- scene values ---
  // The holes the repetition rule looks at.
  std::vector<platform::Ref<SlotsController>> SlotsControllerList;
  std::vector<SlotsPropAttribute> slotsPropAttribute;
  // The pipe jet: a template of the rising green ball, the delay from a pipe's burst to its ball and
  // the rise's curve (linear when unset).
  std::string greenBall;
  float percentage = 0.3f;

  // --- tables and state ---
  SlotsPropTable slotsPropConfig;
  SlotsPropTable slotsPropSpecialConfig;
  std::vector<SlotsProp> currentSlotsPropConfig;
  std::vector<SlotsProp> currentSlotsPropSpecialConfig;
  // Row index to weight of the last draw.
  std::map<int, double> probabilityConfig;
  bool isInitOver = false;

  // Starts the opening assignment on the board's singleton (so it outlives the caller); a newer
  // call cancels one still waiting. Nothing without the singleton.
  void InitBottomType();
  bool openingAssignmentRunning() const;

  void SetBottomHoleType(const std::array<SlotsProp, 3>& props);
  void SetBottomHoleMoney(int32_t a, int32_t b, int32_t c);

  // A generator type may be shown now: its gate, no such cell on the board, no hole shows it, none in
  // flight. Any other type: logged, true.
  bool isCanRefreshEelement(SlotsType type) const;
  static void tempFlyListAdd(ObstacleType type);
  static void tempFlyRemove(ObstacleType type);
  static bool tempFlyContains(ObstacleType type);
  // Generator flights of one type: the type stays listed until the last of them lands.
  static void BeginFlights(ObstacleType type, int count);
  static void EndFlight(ObstacleType type);

  const SlotsPropAttribute* GetAdBtnAttributeByType(SlotsType type) const;
  // The localized looks of money, cell-to-money and ice-money rewards; a hole takes them at its next reward.
  void OnLanguageUpdate() override;

  // The near-completion rule: zero weight, for the run, of gift cards and gold bricks nearly done.
  void ApplyNearCompletion();
  // The next special reward for the current balance (advancing today's index), or the fallback.
  SlotsProp NextSpecialProp();

  // When every hole is lit: the all-lit effect.
  void JudgeIsTriggerSlot();
  // Jets green balls out of the pipes and then drops `count` green balls.
  void PipelineJetBall(int count);

  // The position (0, 1, 2) of a hole's root among the children; -1 when it is not under this row.
  int HoleIndex(const SlotsController* hole) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine OpeningAssignment(uint64_t generation);
  platform::Routine DrawAllHoles(uint64_t generation);
  platform::Routine JetBursts(int count);
  void GiveSet(const std::array<SlotsProp, 3>& props);
  void TypeBSet(int64_t money);

  static inline std::map<ObstacleType, int> flightsInAir_;
  platform::RoutineHandle opening_;
  uint64_t openingGeneration_ = 0;
};

}  // namespace Plonq
