#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "player_state/records/FriteItemData.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// One fruit row of the fruits page: its background, its icon once owned, a badge from two owned on
// and the count.
class FirstItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> Bg_Img;
  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::GameObject> Tip_tr;
  platform::Ref<platform::Text> Num_txt;
  FriteItemData friteItemData;

  void SetInfo(const FriteItemData& data);
};

}  // namespace Plonq
