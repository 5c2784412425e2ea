#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
}  // namespace platform

namespace Plonq {

// A one-fruit gift panel: shows a drawn fruit and gives it for a tap. Nothing opens it yet.
class UIFriteTip : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<platform::Button> Free_btn;
  platform::Ref<platform::CanvasGroup> group;
  bool isClick = true;
  int id = 1;

  void Show();
  void FreeBtnOnClick();
  void Start() override;

 private:
  void ClosePanel();
};

}  // namespace Plonq
