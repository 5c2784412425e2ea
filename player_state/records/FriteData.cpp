/*
 * Ties the saved fruit fields to their observable mirrors and fills the fruit list once from the
 * config table. OnLoad must come before GetFriteItemList: until then the mirrors are not bound,
 * and what is set in them does not reach the saved fields.
 */
#include "player_state/records/FriteData.h"

#include "framework/core/Vanta.h"
#include "framework/game_cfg/FriteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "player_state/records/RecordMirror.h"

namespace Plonq::Data {

FriteData::FriteData() : friteItemList(std::make_shared<FriteList>()) {
  FriteItemList = platform::ReactiveProperty<std::shared_ptr<FriteList>>(std::make_shared<FriteList>());
}

void FriteData::Fields(Corlane::JsonFields& f) {
  // The mirror can assign a null list, and the line for the list below dereferences it.
  if (!friteItemList) friteItemList = std::make_shared<FriteList>();
  f("isFirst", isFirst);
  f("friteItemList", *friteItemList);
  f("isFirstTixian", isFirstTixian);
}

void FriteData::OnLoad() {
  // Drops the bindings of an earlier load, so that a mirror does not save the record through two
  // subscriptions.
  subscriptions_.clear();
  BindMirror(*this, subscriptions_, IsFirst, isFirst);
  BindMirror(*this, subscriptions_, FriteItemList, friteItemList);
  BindMirror(*this, subscriptions_, IsFirstTixian, isFirstTixian);
}

void FriteData::GetFriteItemList() {
  if (IsFirst.Value()) return;
  auto cfg = Corlane::Vanta::GetCfg<Game::Cfg::FriteCfg>();
  if (!cfg) {
    platform::Log::Error("fruit collection: no FriteCfg table; the fruit list stays empty");
    return;
  }
  auto list = FriteItemList.Value();
  if (!list) {
    list = std::make_shared<FriteList>();
    // Assigned through the mirror so that the saved field shares this list; the entries appended
    // below then reach both.
    FriteItemList.SetValue(list);
  }
  const auto& rows = cfg->EntryList();
  const int zeroIndex = platform::Random::Range(0, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    FriteItemData item;
    item.Id = rows[i]->mId();
    item.Num = 0;
    item.Probability = static_cast<int>(i) == zeroIndex ? 0 : rows[i]->mProbability();
    list->push_back(item);
  }
  // Set only after the list is full, because this change saves the record at once through its
  // mirror.
  IsFirst.SetValue(true);
  Save();
}

}  // namespace Plonq::Data
