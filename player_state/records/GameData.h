#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"
#include "player_state/records/TixianItem.h"

namespace Plonq::Data {

// The cash-out ladder and the gift-card, gold-bar, prop-claim, slot and bonus-time counters, in the
// saved-data file "GameData". Owned by the cash-out manager, which loads it once with
// Vanta::LoadData<GameData>() and keeps it for the run.
//
// Change a counter through its mirror (`moneyBarNum.SetValue(3)`): a different value is stored and
// the whole file rewritten at once; an equal one writes nothing. Rows of the list and elements of
// `daojuNum` are changed in place and written by the next Save(). Until the load the mirrors hold
// the defaults and are not tied to the fields.
class GameData : public Corlane::Data::DataBase {
 public:
  using TixianList = std::vector<TixianItem>;
  // Element type - 1 for the prop types 1 Sphora, 2 Amazon, 3 Moneybar, 4 GoldBrick.
  static constexpr size_t kDaojuTypes = 4;

  GameData();

  platform::ReactiveProperty<bool> isFirst{false};
  platform::ReactiveProperty<std::shared_ptr<TixianList>> myTiXianList;
  platform::ReactiveProperty<int> moneyBarNum{0};
  platform::ReactiveProperty<int> sephoraNum{0};
  platform::ReactiveProperty<int> amazonNum{0};
  platform::ReactiveProperty<std::shared_ptr<std::vector<int>>> daojuNum;
  platform::ReactiveProperty<int> slotNum{0};
  platform::ReactiveProperty<int> BonusTimeNum{0};

  std::string DataPath() const override { return "GameData"; }
  void OnLoad() override;
  void Fields(Corlane::JsonFields& f) override;

 private:
  bool _isFirst = true;                         // the ladder has not been built yet
  int _moneyBarNum = 0;                         // gold-bar pieces collected
  int _sephoraNum = 0;                          // progress toward the first gift card, of 1,000,000
  int _amazonNum = 0;                           // progress toward the second gift card, of 1,000,000
  std::shared_ptr<std::vector<int>> _daojuNum;  // rewarded prop claims per prop type
  int _slotNum = 0;                             // balls that entered the moving slot-machine hole
  int _bonusTimeNum = 0;                        // bonus-time awards collected
  std::shared_ptr<TixianList> _myTiXianList;

  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace Plonq::Data
