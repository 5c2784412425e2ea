#pragma once
#include "helpers/zell/entities/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class Button;
class RectTransform;
class Transform;
}  // namespace platform

namespace Zell::Entities {

// A press-and-release scale effect for a plain UI button, active only while
// that button is interactable. With `isScaleRect` the rectangle's size is
// animated instead of the scale (for layouts that must reflow).
class ButtonScaleAnim : public platform::Behaviour,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler {
 public:
  struct ButtonScale {
    ButtonScaleParameter onPointerDown;
    ButtonScaleParameter onPointerUp;
  };

  ButtonScale buttonScale;
  bool isScaleRect = false;

  void Start() override;
  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  virtual void OnPointerDownScale();
  virtual void OnPointerUpScale();

 private:
  bool Pressable() const;
  void KillScaleTweens();

  platform::Ref<platform::Button> btnSelf;
  platform::Transform* transSelf = nullptr;
  platform::Ref<platform::RectTransform> rectSelf;
  // The rectangle's size at the first press, restored on release.
  platform::Vec2 sizeV;
  bool isWriteFinish = false;
};

}  // namespace Zell::Entities
