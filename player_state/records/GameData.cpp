#include "player_state/records/GameData.h"

#include "player_state/records/RecordMirror.h"

namespace Plonq::Data {

GameData::GameData()
    : _daojuNum(std::make_shared<std::vector<int>>(kDaojuTypes, 0)),
      _myTiXianList(std::make_shared<TixianList>()) {
  myTiXianList = platform::ReactiveProperty<std::shared_ptr<TixianList>>(std::make_shared<TixianList>());
  daojuNum = platform::ReactiveProperty<std::shared_ptr<std::vector<int>>>(
      std::make_shared<std::vector<int>>(kDaojuTypes, 0));
}

void GameData::Fields(Corlane::JsonFields& f) {
  // A list set to null through its mirror is written (and kept) as an empty one.
  if (!_daojuNum) _daojuNum = std::make_shared<std::vector<int>>(kDaojuTypes, 0);
  if (!_myTiXianList) _myTiXianList = std::make_shared<TixianList>();
  f("_isFirst", _isFirst);
  f("_moneyBarNum", _moneyBarNum);
  f("_sephoraNum", _sephoraNum);
  f("_amazonNum", _amazonNum);
  f("_daojuNum", *_daojuNum);
  f("_slotNum", _slotNum);
  f("_bonusTimeNum", _bonusTimeNum);
  f("_myTiXianList", *_myTiXianList);
}

void GameData::OnLoad() {
  // Owners index every prop type; a shorter list from an edited file gets its missing counts.
  if (_daojuNum && _daojuNum->size() < kDaojuTypes) _daojuNum->resize(kDaojuTypes, 0);
  subscriptions_.clear();
  BindMirror(*this, subscriptions_, isFirst, _isFirst);
  BindMirror(*this, subscriptions_, myTiXianList, _myTiXianList);
  BindMirror(*this, subscriptions_, moneyBarNum, _moneyBarNum);
  BindMirror(*this, subscriptions_, sephoraNum, _sephoraNum);
  BindMirror(*this, subscriptions_, amazonNum, _amazonNum);
  BindMirror(*this, subscriptions_, daojuNum, _daojuNum);
  BindMirror(*this, subscriptions_, slotNum, _slotNum);
  BindMirror(*this, subscriptions_, BonusTimeNum, _bonusTimeNum);
}

}  // namespace Plonq::Data
