#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Zell::Application::Entities {

// A gift-box reward panel the scene carries with no road to it: its buttons close it or only click.
class FlyBoxReward : public platform::Behaviour {
 public:
  static constexpr float kCloseSeconds = 0.5f;

  platform::Ref<platform::Image> coinSprite;
  platform::Ref<platform::GameObject> rotateSprite;
  platform::Ref<platform::GameObject> scaleGroup;
  platform::Ref<platform::Button> adBtn;
  platform::Ref<platform::Button> redeemBtn;
  platform::Ref<platform::Button> noThanks;
  platform::Ref<platform::Button> closeBtn;
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::Image> iconFragment;
  platform::Ref<platform::Text> count;
  platform::Ref<platform::Text> progressTxt;
  platform::Ref<platform::Image> progress;
  platform::Ref<platform::Image> targetSlider;
  platform::Ref<platform::Image> currentSlider;
  platform::Ref<platform::Text> rewardCount;
  platform::Ref<platform::Text> timer;

  void OnRedeemBtn();
  void OnClickAdBtn() {}
  void OnNoThanksBtn();
  // Shrinks the panel away, then deactivates it.
  void Close();
  void Show() {}
  void OnError(const std::string& /*obj*/) {}
  void OnAdComplete(const std::string& /*obj*/) {}
  void Reward_Tools() {}
  void Reward_Coin() {}

  void Start() override;
};

}  // namespace Zell::Application::Entities
