#pragma once
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The sure-to-win offer dialog.
class SureToWinUI : public RewardDialog {
 public:
  // Readies the dialog's button effect before it opens.
  void BtnEffect() {}
  void Close() { CloseWithFade(true); }
};

}  // namespace Plonq
