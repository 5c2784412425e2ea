#pragma once
#include <string>

#include "ad_offers/AdAmountDialog.h"

namespace Plonq {

// The dialog that offers coins for a rewarded video. A paid video also restarts the ad button's
// offer cycle, whoever opened the dialog.
class AdCoinUI : public AdAmountDialog {
 public:
  void CloseBtnEvent() override;
  void AdComplete(const std::string& from) override;
  std::string Placement() const override { return "AdCoinUI"; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Plonq
