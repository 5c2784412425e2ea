#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenRef.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace Plonq {

// The capsule machine's buttons: close, spin for a video, the machine background, the free spin, the
// mark for no spins left and the mark shown while a spin runs.
class UIGashapon : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<platform::Button> AdFree_btn;
  platform::Ref<platform::Button> Bg_btn;
  platform::Ref<platform::Button> Free_btn;
  platform::Ref<platform::GameObject> End_tr;
  platform::Ref<platform::GameObject> Runing_tr;
  platform::TweenRef adfreeTween;

  void Show();
  // The free button until the free spin is used; then the ad button while spins are left, else the
  // mark for no spins left.
  void UpdateImage();
  void RuningShow();
  void RuningEnd();

  void OnCloseClick();
  void OnAdFreeClick();
  void OnBgClick();
  void OnFreeClick();

  void Awake() override;
};

}  // namespace Plonq
