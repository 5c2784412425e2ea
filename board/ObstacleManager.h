#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/ObstacleConfig.h"
#include "board/ObstacleType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "shell/ILocalization.h"

namespace platform {
class Transform;
}

namespace Plonq {

class ObstacleController;

// One entry of a band's board build: place `count` cells of `type`.
struct ObstacleCreateConfig {
  ObstacleType type = ObstacleType::empty;
  int32_t count = 0;
};

// Weights of the three refill outcomes.
struct HitCreateObstacleProbability {
  float coin = 0;
  float money = 0;
  float entity = 0;
};

// A money band's refill rule: refill only while at least (1 - threshold) of the cells are empty;
// `hitCoin` holds the weight tables "0".."2", `hitMoney` "3".."7".
struct HitCreateObstacleConfig {
  float createObstacleThreshold = 0;
  std::map<std::string, HitCreateObstacleProbability> hitCoin;
  std::map<std::string, HitCreateObstacleProbability> hitMoney;
};

// The three cell tables, keyed by balance threshold in ascending order.
struct ObstacleTables {
  std::map<int64_t, std::vector<ObstacleCreateConfig>> obstacleCreateConfig;
  std::map<int64_t, HitCreateObstacleConfig> hitCreateObstacleConfig;
  std::map<int64_t, int32_t> hitCoinConfig;

  // Parses the three JSON objects; bad keys and bad entries are skipped with a log, so a damaged
  // table yields a smaller one and never throws. Returns false when any table came out empty or a
  // refill band lacks one of the keys "0".."7" (such a band is dropped).
  bool Parse(const nlohmann::json& create, const nlohmann::json& hitCreate, const nlohmann::json& hitCoin);
  // Reads the shipped assets tables/ObstacleCreateConfig, tables/HitCreateObstacleConfig and
  // tables/MainGameHitCoinConfig.
  bool LoadShipped();
};

// The board's cell manager: builds and refills the board from its tables, places the timed
// big-big-money and rainbow cells, and offers the bulk conversions and cell queries used by the
// holes, the slot machine, bonus time and the prop dialog.
class ObstacleManager : public platform::Behaviour, public ILocalization {
 public:
  static inline ObstacleManager* ins = nullptr;
  // Every cell of the scene in wake order (each cell adds itself on wake, removes itself when
  // destroyed).
  static inline std::vector<ObstacleController*> obstacleList;
  // The board's three areas, the second row of area 1, the slot machine's bomb cells.
  static inline std::vector<ObstacleController*> obstaclesArea0;
  static inline std::vector<ObstacleController*> obstaclesArea1;
  static inline std::vector<ObstacleController*> obstaclesArea2;
  static inline std::vector<ObstacleController*> row4List;
  static inline std::vector<ObstacleController*> slotMachineBoomPosList;
  // World start point of the slot machine's board effects.
  static inline platform::Vec3 origin777{};

  // --- designer values ---
  std::vector<ObstacleConfig> obstacleConfig;
  // The area roots (children: rows; their children: cells). Unset: the first three children of
  // this object.
  std::array<platform::Transform*, 3> areaRoots{nullptr, nullptr, nullptr};
  // Parent of the flying conversion effects; this object when unset.
  platform::Transform* effectHome = nullptr;
  // World x, y from which the conversion effects start (copied to origin777 at scene start).
  platform::Vec2 effectOrigin{0, 0};
  // Template name per effect type of GenerateEffect; a missing template flies an empty object.
  std::string effectTemplateLightCoin = "Effect/aa";
  std::string effectTemplateIceMoney = "Effect/bb";
  std::string effectTemplateBoom = "Effect/cc";

  // --- tables and the bands chosen from them ---
  ObstacleTables tables;
  const std::vector<ObstacleCreateConfig>* currentObstacleCreateConfig = nullptr;
  const HitCreateObstacleConfig* currentHitCreateObstacleConfig = nullptr;
  int32_t currentHitCoinConfig = 0;  // coins per hit; 0: not chosen yet
  // The eight refill weight tables, each over coin, money, entity in that order.
  std::array<std::vector<std::pair<ObstacleType, double>>, 8> currentHitCreateObstacleProbabilityConfig;

  // --- the timed cells' clock ---
  float adMoneyBornTime = 0;  // 30 once awake
  float checkAdItemTimeDt = 0;
  int32_t curAdMoneyItemCount = 1;
  int32_t curAdRainbowCount = 0;
  int32_t checkBigMoneyDt = 10;

  // --- fill and refill ---
  // Empties every cell, then builds the board on GameManager's routines (after the loading screen
  // while the rewards gate is closed). A newer call cancels a build still waiting.
  void CreateSceneObstacleForConfig();
  // One band selection now; starts the 1 s re-selection once per board.
  void UpdateCurrentObstacleCreateConfig();
  // The band selection itself (one pass).
  void SelectBands();
  // Refills one empty cell after a cell of `type` emptied.
  void CheckCreateObstacles(ObstacleType type);
  // The weight table the refill draws from after a cell of `type` emptied, given the money cells on
  // the board, the band's money count and the grey blocks' share of all cells (before the re-draw
  // from table 2); -1 for types that are never refilled.
  static int RefillTableIndex(ObstacleType type, int32_t moneyCells, int32_t bandMoney, double greyShare);
  // Replaces the tables; the band choices start again from none.
  void SetTables(ObstacleTables t);
  // Counts the big and rainbow cells into curAdMoneyItemCount and curAdRainbowCount.
  void checkAdItemCount();
  // Places a rainbow cell unless one is counted.
  void GenRainBow();

  static ObstacleConfig GetObstacleConfigByType(ObstacleType type);
  // Non-empty cells within 2 units of `obstacle` (itself included), in list order.
  static std::vector<ObstacleController*> GetNearObstacleList(const ObstacleController* obstacle);

  // --- bulk operations ---
  void AllEntityToCoin();
  void AllToMoney();
  void AllToBigMoney();
  void AllEmptyToCoin();
  void EmptyToMoneyCount(int32_t count);
  void EntityToMoney(int32_t count);
  void AllToLightCoin();
  void Row4ToIceMoney();
  void slotMachineBoomReward();
  void AllToBoom();
  void AllToMoneyExceptEmpty();
  void EmptyToMoney();
  void RandomBoom();

  // A cell for a hole to turn into `obstacleType` in area `areaIndex` (bombs: any "BoomObstacle"
  // cell); null when there is none.
  static ObstacleController* GetObstacle(ObstacleType obstacleType, int32_t areaIndex);
  static bool JundgeIsCotainElement(ObstacleType obstacleType);
  // Flies one conversion effect from `origin` to `target` at `effectMoveSpeed` units per second and
  // runs `action` on arrival. The flight is registered with the holes while under way.
  void GenerateEffect(ObstacleType triggerType, platform::Transform* home, platform::Vec3 origin,
                      platform::Vec3 target, float effectMoveSpeed, std::function<void()> action);

  // Hooks the holes fill in: a flight toward the board starts and ends.
  static inline std::function<void(ObstacleType)> onFlyStart;
  static inline std::function<void(ObstacleType)> onFlyEnd;
  // Whether the board is suspended behind a side view; timed placements wait while it answers
  // true. Unset: GameManager's IsJiLi.
  static inline std::function<bool()> boardSuspended;
  // The answer of that hook (false with neither the hook nor a GameManager).
  static bool BoardSuspended();

  // Builds that have filled the board, and the re-selection loops started (tests, summary).
  int buildsDone() const { return buildsDone_; }
  int reselectionLoops() const { return reselectionLoops_; }
  bool buildPending() const { return buildPending_; }

  // Adds the cells under the area roots to the three areas and row4List.
  void CollectAreas();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnLanguageUpdate() override;

 private:
  platform::Routine Build(uint64_t generation);
  platform::Routine Reselect();
  void Fill();
  void MoveGreyOffProtected();
  void ConvertCount(int32_t count, std::array<ObstacleType, 3> order);
  void ConvertWithEffect(const std::vector<ObstacleController*>& cells, ObstacleType type);
  void PlaceBigBigMoney();

  uint64_t buildGeneration_ = 0;
  bool buildPending_ = false;
  bool reselecting_ = false;
  int buildsDone_ = 0;
  int reselectionLoops_ = 0;
};

}  // namespace Plonq
