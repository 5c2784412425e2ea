#pragma once
#include "platform/engine/Object.h"
#include "reward_card/cashout/TiXianProgressItem.h"

namespace Plonq {

// The redeem page's fruit row: $500 that fills with the number of different fruits owned. Its Redeem
// button only says where fruits come from.
class FruitVolumeItem : public TiXianProgressItem {
 public:
  static constexpr int kDollars = 500;
  platform::Ref<platform::GameObject> first_sp;

  void SetImage() override;
  // The highlight for 5 s.
  void SpShow();
  void FirstSpFalse();
};

}  // namespace Plonq
