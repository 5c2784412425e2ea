/*
 * Keeps an on/off switch in memory, read from the store on first use, and passes a vibration style
 * on only while it is on. SwitchOn and SwitchOff change memory alone; ChangeState also saves the
 * result.
 */
#include "helpers/zell/Vibration.h"

#include "helpers/zell/utils/Storage.h"
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"

namespace Zell {

Vibration::State& Vibration::Current() {
  // Only a stored 1 means on, so a key that has not been written reads as off.
  static State s = Storage::GetInt(kKey, 0) == 1 ? State::ENABLE : State::DISABLE;
  return s;
}

Vibration::State Vibration::state() { return Current(); }

void Vibration::ReadState() { Current() = Storage::GetInt(kKey, 0) == 1 ? State::ENABLE : State::DISABLE; }

void Vibration::SwitchOn() { Current() = State::ENABLE; }

void Vibration::SwitchOff() { Current() = State::DISABLE; }

Vibration::State Vibration::ChangeState() {
  if (Current() == State::DISABLE)
    SwitchOn();
  else
    SwitchOff();
  // Straight into the store, then to the device.
  if (auto* prefs = platform::Context::Get<platform::PrefsStore>()) {
    prefs->SetInt(kKey, static_cast<int32_t>(Current()));
    prefs->Save();
  }
  return Current();
}

void Vibration::Vibrate(Style style) {
  if (Current() != State::ENABLE) return;
  if (haptics) haptics(style);
}

}  // namespace Zell
