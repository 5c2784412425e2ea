#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/timer/Timer.h"

namespace platform {
class Text;
}

namespace Plonq {

// The gift dialog's own toast line: a text that hides itself after a while.
class TipsUI : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> text;

  void Show(const std::string& message, float hideTime);
  void ShowAdError();
  void ShowNotEnoughDiamond();
  void AutoHide();

 private:
  platform::TimerHandle hide_;
};

}  // namespace Plonq
