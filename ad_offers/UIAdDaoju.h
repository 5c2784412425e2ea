#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ad_offers/RewardDialog.h"
#include "platform/timer/Timer.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// The board's cash-out pieces a hole or the slot machine hands out.
enum class DaojuType : int32_t { none = 0, Sphora = 1, Amazon = 2, Moneybar = 3, GoldBrick = 4 };

// The prop reward dialog: a gift-card amount, a money-bar step or a gold brick. The first claim of
// each card or bar kind is free, later ones take a rewarded video; gold bricks are always free. It
// is opened directly through SetInfo, not through the screen hub's gate, and holds the big-money
// flag while it is up so the hub's reward dialogs stay shut.
class UIAdDaoju : public RewardDialog {
 public:
  static constexpr int32_t kRandomMoneyMin = 25000;
  static constexpr int32_t kRandomMoneyMax = 39999;
  static constexpr float kCloseButtonsDelay = 2.0f;

  DaojuType daojuType = DaojuType::Sphora;
  // Claims of this kind made before; 0 means the claim is free.
  int32_t videoNum = 0;
  // The card amount of this opening.
  int32_t randomMoney = 0;

  // --- scene references ---
  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::Image> Goid_img;
  platform::Ref<platform::Image> Money_img;
  platform::Ref<platform::Text> Icon_txt;
  platform::Ref<platform::GameObject> ImgProgressBg_tr;
  platform::Ref<platform::Image> ProgressYellow_img;
  platform::Ref<platform::Image> ProgressGreen_img;
  platform::Ref<platform::Text> TxtProgress_txt;
  platform::Ref<platform::Button> Adbtns_btn;
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<platform::Button> btnNothanks;
  platform::Ref<platform::GameObject> transLight;

  // Opens the dialog for one kind; refused while it is up or while a big-money dialog is.
  void SetInfo(DaojuType type);
  void AdBtnsOnClick();
  void AdComplete(const std::string& from);
  void AdError(const std::string& from);
  void CloseBtnOnClick();

  // A claim of this opening is under way or done: the claim button takes no more taps.
  bool claiming() const { return claiming_; }
  // The progress text of a card ("$1,000.00 / $10,000.00" in the money display) or of the bar.
  static std::string CardProgressText(int64_t num);
  static std::string BarProgressText(int32_t num);
  // The saved claims of a kind (0 for none or without the record).
  static int32_t Claims(DaojuType type);

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowProgress(float fill, const std::string& text, bool tween);
  void Subscribe();
  void RemoveHandlers();
  void Pay();
  int completeId_ = 0;
  int errorId_ = 0;
  bool claiming_ = false;
  std::shared_ptr<platform::Timer> closeButtonsTimer_;
};

}  // namespace Plonq
