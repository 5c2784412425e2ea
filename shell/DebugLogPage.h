#pragma once
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Plonq {

// The developer panel's read-out page (present only in developer scenes). So far: the switch that
// makes the server-day code use the device's clock, and the texts that player-state properties
// write their values into.
class DebugLogPage : public platform::Behaviour {
 public:
  // The scene's page; null when the scene has none.
  static DebugLogPage* ins;

  // Scene setting: use the device's clock instead of the server's day.
  bool isUseLocalTime = false;

  // Read-out texts, set in the scene; a missing one is skipped.
  platform::Text* TypeABText = nullptr;
  platform::Text* HoleText = nullptr;
  platform::Text* Give10ballText = nullptr;
  platform::Text* moneybuyballText = nullptr;
  platform::Text* buyBallAngelText = nullptr;
  platform::Text* LoginDayText = nullptr;
  // The slot machine's last outcome.
  platform::Text* slotMachineTypeText = nullptr;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Plonq
