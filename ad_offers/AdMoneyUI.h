#pragma once
#include <cstdint>
#include <string>

#include "ad_offers/AdAmountDialog.h"

namespace Plonq {

// The dialog that offers money (thousandths of a dollar) for a rewarded video and shows how far the
// balance is from the next cash-out amount. The first claim of an install is free: it pays at once,
// without a video. Declining goes through the no-thanks interstitial.
class AdMoneyUI : public AdAmountDialog {
 public:
  static constexpr const char* kNearCashOutTip = "You've got a lot of cash. It's not far from cashing out";
  // Claims before this many earlier ones show the toast.
  static constexpr int kToastClaims = 9;

  platform::Ref<platform::Text> txtProgress;
  platform::Ref<platform::Image> imgBalance;
  platform::Ref<platform::Image> imgAll;
  // The looks on the get button: the video look on paid claims, the free label on the free claim
  // (the button's own image belongs to the free look).
  platform::Ref<platform::GameObject> adLook;
  platform::Ref<platform::GameObject> freeLook;

  void OnBtnGet() override;
  void CloseBtnEvent() override;
  // Also offers the rating prompt once enough reward dialogs were shown.
  void Close() override;
  void AdComplete(const std::string& from) override;
  std::string Placement() const override { return "AdMoneyUI"; }

  // The share of the cash-out amount `target` that `money` reaches, 0 to 1; full for a target of 0
  // or less (there is nothing to reach).
  static float Fill(int64_t money, int64_t target);
  // "12.30/200.00": the balance over the cash-out amount.
  static std::string ProgressText(int64_t money, int64_t target);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pay(bool free);
  static int64_t Target();
};

}  // namespace Plonq
