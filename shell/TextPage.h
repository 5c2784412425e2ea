#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/SupportPage.h"

namespace platform {
class Button;
class ScrollRect;
}  // namespace platform

namespace Plonq {

// A page of scrolling text that shows from the top each time it opens.
class TextPage : public SupportPage {
 public:
  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::ScrollRect> content;

  void Start() override;
  void OnEnable() override;

 private:
  platform::Routine ScrollToTop();
};

}  // namespace Plonq
