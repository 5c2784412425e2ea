#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "player_state/records/TixianItem.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// "In process:" and what is left of a countdown, days to milliseconds; the fixed zero text once
// nothing is left.
std::string CountdownText(double remainingSeconds);

// One ladder row of the redeem page, drawn every frame by its stage.
class MoneyTiXianItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> paypal_img;
  platform::Ref<platform::Text> money_txt;
  platform::Ref<platform::Image> NewIcon_img;
  platform::Ref<platform::GameObject> tip_tr;
  // Stage 0.
  platform::Ref<platform::GameObject> tixianone_tr;
  platform::Ref<platform::Button> Redem_btn;
  platform::Ref<platform::Image> slider_img;
  platform::Ref<platform::Text> money_txtpro;
  // Stage 1.
  platform::Ref<platform::GameObject> tixianTwo_tr;
  platform::Ref<platform::Text> time_txt;
  platform::Ref<platform::Image> adslider_img;
  platform::Ref<platform::Text> adslidernum_txtpro;
  platform::Ref<platform::Text> adnum_txt;
  // Stage 2.
  platform::Ref<platform::GameObject> tixianThree_tr;
  platform::Ref<platform::Image> goldBarProgress;
  platform::Ref<platform::Text> goidbar_txt;

  // Binds the row of the record by its ladder index. The row is looked up again on each use: the
  // record's list may be replaced, and a pointer into it would not survive that.
  void SetInfo(const Data::TixianItem& tixianItem);
  Data::TixianItem* tixianItem() const;
  void UpdateUi();
  void SetImage();
  void RedemBtnOnClick();

  void Awake() override;
  void Update() override;

 private:
  void ShowStage(int level);
  void RefreshStageOne(Data::TixianItem& row);

  int32_t rowId_ = -1;
};

}  // namespace Plonq
