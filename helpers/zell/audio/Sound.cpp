/*
 * Holds the sound-effect switch in memory and passes it to SwitchedPlayback with each Play or
 * Fade; Stop ignores it. Switching off touches no source, so sounds already playing run on. Only
 * ChangeState writes the new state to the store.
 */
#include "helpers/zell/audio/Sound.h"

#include "helpers/zell/audio/SwitchedPlayback.h"
#include "helpers/zell/utils/Storage.h"

namespace Zell::Audio {

Sound::State& Sound::Current() {
  // Loaded once, on the first call; a stored 1 gives DISABLE and other values ENABLE.
  static State s = static_cast<State>(Storage::GetInt(kKey, 0) == 1 ? 1 : 0);
  return s;
}

Sound::State Sound::state() { return Current(); }

void Sound::ReadState() { Current() = Storage::GetInt(kKey, 0) == 1 ? State::DISABLE : State::ENABLE; }

void Sound::SwitchOn() { Current() = State::ENABLE; }

void Sound::SwitchOff() { Current() = State::DISABLE; }

Sound::State Sound::ChangeState() {
  if (Current() == State::DISABLE)
    SwitchOn();
  else
    SwitchOff();
  Storage::SetInt(kKey, static_cast<int32_t>(Current()));
  Storage::Save();
  return Current();
}

void Sound::Play(platform::AudioSource* source, float volume, float pitch) {
  SwitchedPlayback::Play(Current() == State::ENABLE, source, volume, pitch);
}
void Sound::Play(Zell::Node* parent, platform::AudioSource* source) {
  SwitchedPlayback::Play(Current() == State::ENABLE, parent, source);
}
void Sound::Stop(platform::AudioSource* source) { SwitchedPlayback::Stop(source); }
void Sound::Fade(platform::AudioSource* source, float time, float start, float finish,
                 std::function<void(platform::AudioSource*)> action, bool play) {
  // The switch is read once, here, so turning it off later does not end a fade already under way.
  SwitchedPlayback::Fade(Current() == State::ENABLE, source, time, start, finish, std::move(action), play);
}

}  // namespace Zell::Audio
