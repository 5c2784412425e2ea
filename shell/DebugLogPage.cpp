/*
 * Connects the player state's debug hooks to this page while it exists. Awake installs the hooks,
 * so the day code can ask for the local clock and read-outs can reach their text fields; OnDestroy
 * takes them out again. Update starts the slot machine when J is pressed.
 */
#include "shell/DebugLogPage.h"

#include "board/BottomSlotsManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerStateHooks.h"

namespace Plonq {

DebugLogPage* DebugLogPage::ins = nullptr;

void DebugLogPage::Awake() {
  ins = this;
  auto& hooks = PlayerStateHooks::Current();
  // The hooks look up ins on each call instead of capturing this, so they always use the current
  // page and do nothing when there is none.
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

void DebugLogPage::Update() {
  if (!platform::Keyboard::GetKeyDown('j')) return;
  // The slot machine refuses by itself while it runs or while the board is not the current view.
  const auto& hooks = BottomSlotsManager::hooks();
  if (hooks.startSlotMachine)
    hooks.startSlotMachine();
  else
    platform::Log::Info("DebugLogPage: no slot machine to start");
}

void DebugLogPage::OnDestroy() {
  // A page that has been replaced leaves at once; otherwise it would remove the hooks the newer
  // page relies on.
  if (ins != this) return;
  ins = nullptr;
  auto& hooks = PlayerStateHooks::Current();
  hooks.useLocalTime = nullptr;
  hooks.showReadout = nullptr;
}

}  // namespace Plonq
