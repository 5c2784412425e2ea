#pragma once
#include <cstdint>
#include <functional>

namespace Zell {

// The library's own vibration switch, kept under "states.vibration" with 1
// for on (the other way round from the music and sound keys).
class Vibration {
 public:
  enum class State { DISABLE = 0, ENABLE = 1 };
  enum class Style { NONE = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3 };
  static constexpr const char* kKey = "states.vibration";

  static State state();
  static void ReadState();
  static void SwitchOn();
  static void SwitchOff();
  static State ChangeState();
  // Hands the style to the haptics layer while the switch is on.
  static void Vibrate(Style style);
  // This platform has no haptics layer.
  static bool Support() { return false; }

  // The haptics layer; empty here, so Vibrate does nothing even when on.
  static inline std::function<void(Style)> haptics;
  // Pacing kept for a haptics layer; nothing reads them.
  static inline double lastVibrationTime = 0;
  static inline double minimumGap = 1.0;

 private:
  static State& Current();
};

}  // namespace Zell
