#pragma once
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The dialog that offers coins for a rewarded video.
class AdCoinUI : public RewardDialog {
 public:
  int addNum = 0;

  void Close() { CloseWithFade(false); }
};

}  // namespace Plonq
