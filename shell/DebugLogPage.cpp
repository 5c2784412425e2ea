#include "shell/DebugLogPage.h"

#include "platform/ui/Text.h"
#include "player_state/PlayerStateHooks.h"

namespace Plonq {

DebugLogPage* DebugLogPage::ins = nullptr;

void DebugLogPage::Awake() {
  ins = this;
  auto& hooks = PlayerStateHooks::Current();
  hooks.useLocalTime = [] { return ins && ins->isUseLocalTime; };
  hooks.showReadout = [](DebugReadout which, const std::string& text) {
    if (!ins) return;
    platform::Text* target = nullptr;
    switch (which) {
      case DebugReadout::TypeABText:
        target = ins->TypeABText;
        break;
      case DebugReadout::HoleText:
        target = ins->HoleText;
        break;
      case DebugReadout::Give10ballText:
        target = ins->Give10ballText;
        break;
      case DebugReadout::moneybuyballText:
        target = ins->moneybuyballText;
        break;
      case DebugReadout::buyBallAngelText:
        target = ins->buyBallAngelText;
        break;
      case DebugReadout::LoginDayText:
        target = ins->LoginDayText;
        break;
    }
    if (target) target->setText(text);
  };
}

void DebugLogPage::OnDestroy() {
  if (ins != this) return;
  ins = nullptr;
  auto& hooks = PlayerStateHooks::Current();
  hooks.useLocalTime = nullptr;
  hooks.showReadout = nullptr;
}

}  // namespace Plonq
