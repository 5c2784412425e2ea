#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "minigames/scratch_card/ScrapingReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

namespace Plonq {

class RewardItem;
class Scratchers;

// The scratch-card page over the board: nine hidden cells of money, coins, balls or nothing under
// the scratch layer. A card in hand is scratched; past the reveal threshold, or when the page is left
// after the first stroke, the card is finished and every cell pays. One free card ever, then one
// per rewarded video, five a day.
class ScrapingCardSystem : public platform::Behaviour {
 public:
  static constexpr const char* Path = "ScrapingCard/ScrapingCardSystem";

  // The value ranges of a deal: lower and upper total per kind.
  struct DealRanges {
    std::array<int32_t, 2> money2To4{10000, 15000};
    std::array<int32_t, 2> money5To6{15000, 25000};
    std::array<int32_t, 2> goid1To3{1000, 2000};
    std::array<int32_t, 2> goid4To7{1800, 2750};
  };

  // --- designer data ---
  // Cell pictures (sprite looks).
  std::string spSpinItemMoney_EN = "sc_item_money";
  std::string spSpinItemGoid = "sc_item_coin";
  std::string spSpinItemBall = "sc_item_ball";
  std::string spSpinItemNull = "sc_item_null";
  platform::Ref<platform::Button> btnAd, btnFree, btnBack, maskBtn;
  platform::Ref<platform::Text> countTxt, txtTomorrow;
  // The parent of the nine cells, made from the cell template `itemPref`.
  platform::Ref<platform::GameObject> rewardRoot;
  std::string itemPref = "ScrapingRewardItem";
  platform::Ref<Scratchers> scratchers;
  platform::Ref<platform::GameObject> hand;
  platform::Ref<platform::GameObject> loadingImage;
  float handTipsTime = 3;
  DealRanges ranges;

  // --- state ---
  std::vector<platform::Ref<RewardItem>> rewardItemList;
  std::map<int, ScrapingReward> rewardDic;
  // A card is in hand and not yet touched.
  bool isCanUse = false;
  float handTimer = 0;
  bool isShowHand = false;
  // The split state of the last deal: amount left to share and cells drawn so far, per kind.
  int32_t maxMoneyNum = 0, _moneyindex = 0;
  int32_t maxGoidNum = 0, _goidindex = 0;
  int32_t maxballNum = 0, _ballindex = 0;

  // Deals nine cells with the given ranges: money cells first, then coins, balls and empty ones,
  // shuffled. Shares never go below zero and always sum to the kind's total.
  static std::map<int, ScrapingReward> Deal(const DealRanges& ranges);
  // One kind's shares of `total` over `cells` cells: each but the last is `floor` plus a draw from 0
  // to what is left minus the kind's reserve (`perCell` for each of its cells); the last takes the
  // rest. `left` and `index` end as the amount left and the cells drawn.
  static std::vector<int32_t> Share(int32_t total, int cells, int32_t floor, int32_t perCell, int32_t& left,
                                    int32_t& index);
  std::map<int, ScrapingReward> GetRewardDic();

  void SetRewardItem();
  void UpdateUI();
  void RefreshCardAnim();
  void OnClickAdBtn();
  void OnClickBackBtn();
  void OnClickMaskBtn();
  // Finishes and pays the current card (once: a finished card is never paid again).
  void ScrapingFinish(bool isSkipAnim);
  void CloseHand();
  void CardStartSetting();

  // Credits one cell to the player state and takes it off the saved pending payout.
  static void Credit(const ScrapingReward& reward);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Task<void> PayOut(std::vector<platform::Ref<RewardItem>> cells);
  platform::Task<void> SpinForAd();
  void OnAdComplete();
  void RemoveAdHandlers();
  void SetButtonsResponding(bool on);

  int adCompleteId_ = 0;
  int adErrorId_ = 0;
  bool spinning_ = false;
  bool started_ = false;
};

}  // namespace Plonq
