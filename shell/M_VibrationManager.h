#pragma once
#include <cstdint>
#include <vector>

namespace Plonq {

// The phone's vibrator, made on first use and kept for the process. Every caller buzzes for 50 ms;
// no setting switches it off.
class M_VibrationManager {
 public:
  static M_VibrationManager& instance();

  bool isAndroid = true;

  void Vibrate(int64_t time);
  void Vibrate(const std::vector<int64_t>& pattern, int repeat);
  void CancelVibrations();
  void VibrationEffectClassInitialization();
  bool vibrationEffectClassLoaded() const { return vibrationEffectClass_; }

  static void HapticLight() {}
  static void HapticMedium() {}
  static void HapticHeavy() {}

 private:
  M_VibrationManager() = default;
  bool vibrationEffectClass_ = false;
};

}  // namespace Plonq
