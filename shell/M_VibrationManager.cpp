/*
 * Forwards buzz requests to the platform vibrator through one lazily created instance; the
 * request's length, pattern and repeat pass through unchanged.
 */
#include "shell/M_VibrationManager.h"

#include "platform/android/Vibrator.h"

namespace Plonq {

M_VibrationManager& M_VibrationManager::instance() {
  static M_VibrationManager* ins = new M_VibrationManager();  // never released, like the rest of the process
  return *ins;
}

void M_VibrationManager::Vibrate(int64_t time) { platform::Vibrator::Vibrate(time); }

void M_VibrationManager::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
  platform::Vibrator::Vibrate(pattern, repeat);
}

void M_VibrationManager::CancelVibrations() { platform::Vibrator::Cancel(); }

// Only sets the flag that vibrationEffectClassLoaded() reports; no vibration call here reads it.
void M_VibrationManager::VibrationEffectClassInitialization() { vibrationEffectClass_ = true; }

}  // namespace Plonq
