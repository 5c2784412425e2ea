#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "reward_card/sdk/BaseDialog.h"
#include "reward_card/sdk/Country.h"

namespace platform {
class GameObject;
}
namespace Plonq {
class TipsUI;
class RankingListUI;
}  // namespace Plonq

namespace Quenbrook::Sdk::Gift {

class GiftCardUI;
class SubmitUI;
class SubmitConfigUI;
class SubmitSuccessUI;
class WarningUI;

// The SDK's gift dialog, one at a time, made from the region's template: the card panel, the three
// cash-out pages, the warning panel, a toast line and the winners list.
class GiftCardDialog : public Base::BaseDialog {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kForeignTemplate = "Foreign/GiftCardDialog";
  static constexpr const char* kChinaTemplate = "China/GiftCardDialog";

  // The open dialog, or null.
  static inline platform::Ref<GiftCardDialog> ins;
  // Where dialogs are made: the SDK's own canvas (set by its scene builder).
  static inline platform::Ref<platform::GameObject> dialogParent;

  platform::Ref<platform::GameObject> cardUI, submitUI, configUI, successUI, warningUI;
  platform::Ref<Plonq::TipsUI> tipsUI;
  platform::Ref<Plonq::RankingListUI> rankingListUI;
  // The panels' behaviours in this dialog (their static `instance` names the last that woke).
  platform::Ref<GiftCardUI> card;
  platform::Ref<SubmitUI> submit;
  platform::Ref<SubmitConfigUI> config;
  platform::Ref<SubmitSuccessUI> success;
  platform::Ref<WarningUI> warning;

  // A card reward (main card for viceModelId <= 0), when the card rules allow one.
  static void ShowCardDialog(Action GetBonusCallback, int32_t viceModelId);
  // The balance, or the stage of a cash-out that has begun, or the warning.
  static void ShowCardDetailDialog();
  // A toast in the open dialog; without one it only logs.
  static void ShowTips(const std::string& message, int hideTime);
  static void showRankingList();
  static const char* TemplateName(Country country);

  void ShowWarningUI();
  void ShowSubmitUI();
  void ShowSubmitSuccessUI();
  void Close() override;
  void Awake() override;

 private:
  // Closes an open dialog and makes a fresh one from the region's template; null (logged) when
  // there is no service or template.
  static GiftCardDialog* Open();
  void CloseIns();
};

}  // namespace Quenbrook::Sdk::Gift
