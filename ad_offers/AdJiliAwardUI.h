#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ad_offers/RewardDialog.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform
namespace Zell {
class Node;
}
namespace Zell::Entities {
class Button;
}

namespace Plonq {

// The bonus-time award wheel: the money of a bonus time under a bar of five multipliers and a sweeping
// pointer. A rewarded video stops the pointer and pays the award times the multiplier under it;
// declining closes without paying. While it is up no panel opens and no reward dialog is offered,
// and the ad button's countdown is held.
class AdJiliAwardUI : public RewardDialog {
 public:
  static constexpr int kCells = 5;
  static constexpr float kRightX = 420;
  static constexpr float kCellX = 168;
  // Frames of the count-up at most: the step is a fiftieth of the gain.
  static constexpr int64_t kCountSteps = 50;
  static constexpr float kPayChainStep = 1.2f;

  // The multipliers, in the order the cells hold them before the shuffle.
  std::array<float, kCells> rates{2.0f, 2.2f, 2.4f, 2.7f, 3.0f};
  std::vector<float> rateLst;
  std::array<platform::Ref<platform::Text>, kCells> txtRates;
  // The cells' anchored positions, read when the panel wakes.
  std::array<platform::Vec2, kCells> rateOldPoss{};
  float cellX = kCellX;
  float rightX = kRightX;

  int rateIndex = 0;
  // The award, then the counting value; the target is award x rate.
  int64_t awardNum = 0;
  int64_t targetAwardNum = 0;
  int64_t addStep = 0;
  bool isStartChange = false;
  // Awards paid in this run (the headless summary reports them).
  int payouts = 0;

  platform::Ref<Zell::Node> nodeRoot;
  platform::Ref<Zell::Node> nodeBg;
  platform::Ref<Zell::Node> nodeLight;
  platform::Ref<Zell::Node> nodePointer;
  platform::Ref<platform::Text> txtNum;
  platform::Ref<Zell::Entities::Button> btnFree;
  platform::Ref<Zell::Entities::Button> btnNothank;
  platform::Ref<Zell::Entities::Button> btnClose;

  void Show(int64_t award);
  void OnBtnFree();
  void OnBtnClose();
  void AdComplete(const std::string& from);
  void AdError(const std::string& from);
  void DealAward();
  void Close();
  void UpdateText();

  // The rates in a new order: each position in turn swaps with one drawn from all but the last.
  static std::vector<float> ListRandom(std::vector<float> myList);
  // The cell under the pointer at `x`: -420 to 420 in five cells, 420 itself in the last.
  static int RateIndex(float x, float cellWidth = kCellX);
  // award x rate, the rate taken to thousandths, in 64 bits.
  static int64_t Target(int64_t award, float rate);
  // A fiftieth of the gain, at least 1.
  static int64_t Step(int64_t award, int64_t target);
  // "x2", "x2.2", ...: the shortest decimal form.
  static std::string RateText(float rate);

  // A video was asked for and its outcome has not come yet.
  bool waitingForVideo() const { return completeId_ != 0; }
  bool closing() const { return closing_; }
  // The payout chain (2.4 s) is under way.
  bool paying() const { return static_cast<bool>(chain_); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Sweep();
  void RemoveHandlers();
  void ResetCells();
  platform::RectTransform* CellRect(int i) const;
  platform::Routine PayChain();
  platform::Routine CloseChain();
  void Pay();

  int completeId_ = 0;
  int errorId_ = 0;
  bool closing_ = false;
  bool paid_ = false;
  platform::RoutineHandle chain_;
};

}  // namespace Plonq
