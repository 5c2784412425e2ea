#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"
#include "player_state/records/FriteItemData.h"

namespace Plonq::Data {

// The fruit collection, in the saved-data file "FriteData". Owned by the fruit manager, which loads
// it once and then calls GetFriteItemList(). Entries of the list are changed in place and written by
// the next Save().
class FriteData : public Corlane::Data::DataBase {
 public:
  using FriteList = std::vector<FriteItemData>;

  FriteData();

  platform::ReactiveProperty<bool> IsFirst{false};
  platform::ReactiveProperty<std::shared_ptr<FriteList>> FriteItemList;
  platform::ReactiveProperty<bool> IsFirstTixian{false};

  // Builds the fruit list once from FriteCfg: one entry per row, in order, with Num 0 and the row's
  // weight, except one row drawn at random whose weight is 0, so that fruit can never be drawn.
  void GetFriteItemList();

  std::string DataPath() const override { return "FriteData"; }
  void OnLoad() override;
  void Fields(Corlane::JsonFields& f) override;

 private:
  bool isFirst = false;  // the list has been built
  std::shared_ptr<FriteList> friteItemList;
  bool isFirstTixian = false;  // the fruit page has passed the player on to cash-out once

  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace Plonq::Data
