#pragma once
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The dialog that offers money (thousandths of a dollar) for a rewarded video.
class AdMoneyUI : public RewardDialog {
 public:
  int addNum = 0;

  // Closes when active and offers the rating prompt once enough reward dialogs were shown.
  void Close();
};

}  // namespace Plonq
