#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Scene;
class Transform;
}  // namespace platform

namespace Plonq {

// The big-money display: an icon that pops in front of a slowly turning light.
class BigMoneyEntity : public platform::Behaviour {
 public:
  platform::Transform* transLight = nullptr;
  platform::Ref<platform::Image> imgLight;  // taken from transLight when the object wakes
  platform::Ref<platform::Image> moneyIcon;

  // Icon pops 0 -> 1.2 -> 1, then the light shows and turns -720 degrees over 10 s.
  void DoAnim();
  // Light off, icon shrinks to 0 in 0.3 s, then the object is deactivated.
  void DoStopAndHide();

  // The display the board shows in the middle of its flight area: the light behind the icon.
  static BigMoneyEntity* Build(platform::Scene& scene, platform::Transform* parent,
                               const std::string& iconLook = "cell_big_money",
                               const std::string& lightLook = "bigmoney_light");

  void Awake() override;
};

}  // namespace Plonq
