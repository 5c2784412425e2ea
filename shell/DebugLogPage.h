#pragma once
// Developer build only; see DebbugUI.h for the player's stand-in.
#ifdef PLONQ_DEV_TOOLS
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Plonq {

// The developer panel's read-out page: the switch that makes the day code use the device's clock,
// the texts that the player state, the holes and the slot machine write into, and key J, which
// starts the slot machine.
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
  platform::Text* OnHookeTimeText = nullptr;
  platform::Text* NoClickTimeText = nullptr;
  platform::Text* Hole1 = nullptr;
  platform::Text* Hole2 = nullptr;
  platform::Text* Hole3 = nullptr;
  platform::Text* prizeTimesText = nullptr;
  platform::Text* maxConfigText = nullptr;
  platform::Text* adText = nullptr;
  // The slot machine's last outcome.
  platform::Text* slotMachineTypeText = nullptr;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace Plonq
#else
namespace platform {
class Text;
}
namespace Plonq {
struct DebugLogPage {
  static constexpr DebugLogPage* ins = nullptr;
  bool isUseLocalTime = false;
  platform::Text* Hole1 = nullptr;
  platform::Text* Hole2 = nullptr;
  platform::Text* Hole3 = nullptr;
  platform::Text* slotMachineTypeText = nullptr;
};
}  // namespace Plonq
#endif
