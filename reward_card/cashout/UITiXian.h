#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

class CardItem;
class GoidTiXianItem;
class MoneyTiXianItem;
class MoneyVolumeItem;
class FruitVolumeItem;
class PaypalItem;
class UITixianOut;

// The redeem page: the seven ladder rows, the pay-method tiles, the progress and gift-card items and
// the account panel. Made once from its template under the screen hub, then shown and hidden.
class UITiXian : public platform::Behaviour {
 public:
  // What the page needs of views that come with later screens: the fruit item of the ladder and the
  // capsule and fruit views to go back to. Empty entries are skipped (logged once); going back to a
  // view that is not there goes back to the board.
  struct Hooks {
    // At each showing: the fruit item's first look (no special offer) or its special offer.
    std::function<void()> fruitItemFirstSpFalse;
    std::function<void()> fruitItemSpShow;
    std::function<bool()> fruitsShowSp;
    std::function<void()> fruitItemSetImage;
    // Back to the capsule machine and the fruit page: their own showing, after the view switch.
    std::function<void()> showCapsules;
    std::function<void()> openFruits;
  };
  static Hooks& hooks();
  static void ResetHooks();

  std::vector<platform::Ref<MoneyTiXianItem>> MoneyTiXianItemList;
  std::vector<platform::Ref<PaypalItem>> PaypalItemLists;
  platform::Ref<Plonq::GoidTiXianItem> GoidTiXianItem;
  platform::Ref<Plonq::MoneyVolumeItem> MoneyVolumeItem;
  platform::Ref<Plonq::FruitVolumeItem> FruitVolumeItem;
  std::vector<platform::Ref<CardItem>> CardItems;
  platform::Ref<platform::RectTransform> Content;
  platform::Ref<platform::RectTransform> TixianContent;
  platform::Ref<UITixianOut> NodeTixianOut;
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<platform::Button> GoidBar_btn;
  platform::Ref<platform::Text> goidbar_txt;
  // Where the ladder scrolls when the fruit item has a special offer.
  float fruitSpScrollY = 600;

  static constexpr const char* kSlotsTip = "You can get these from the Slots.";
  static constexpr const char* kNoMoneyTip = "No enough money,you can get these from the Slots.";

  void Show();
  void Hide();
  void InitUpdate();
  void InitPaypal();
  void UpdatePaypal();
  void ShowTip(const std::string& tip);
  // Opens the account panel for a new request; its ticket (0 without a panel).
  uint64_t OpenUITixianOut(const std::string& name);
  void ContentMove(float yPos);
  void CloseBtnOnClick();

  // The tile content's scroll target for a tile index: three tiles a line, 153 units a line, the last
  // lines at the content's end.
  static float ContentTargetOf(int32_t index);

  void Awake() override;
};

}  // namespace Plonq
