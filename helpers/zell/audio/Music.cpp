/*
 * Holds the music switch in memory and gates playback with it: Play and Fade pass the current
 * state to SwitchedPlayback, while Stop works whatever the switch says. Switching also pauses or
 * resumes the scene's audio sources, and ChangeState stores the result.
 */
#include "helpers/zell/audio/Music.h"

#include "helpers/zell/audio/SwitchedPlayback.h"
#include "helpers/zell/utils/Storage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace Zell::Audio {

namespace {
// Does nothing when there is no current engine, so the switch can still be flipped without a
// scene.
void ForEverySource(void (platform::AudioSource::*op)()) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  for (platform::AudioSource* s : engine->scene().FindObjectsOfType<platform::AudioSource>(true)) (s->*op)();
}
}  // namespace

Music::State& Music::Current() {
  // A stored 1 means off here, so a missing key leaves music on.
  static State s = static_cast<State>(Storage::GetInt(kKey, 0) == 1 ? 1 : 0);
  return s;
}

Music::State Music::state() { return Current(); }

// Changes only the flag: unlike SwitchOn and SwitchOff, it pauses or resumes no source.
void Music::ReadState() { Current() = Storage::GetInt(kKey, 0) == 1 ? State::DISABLE : State::ENABLE; }

void Music::SwitchOn() {
  Current() = State::ENABLE;
  ForEverySource(&platform::AudioSource::UnPause);
}

void Music::SwitchOff() {
  Current() = State::DISABLE;
  ForEverySource(&platform::AudioSource::Pause);
}

Music::State Music::ChangeState() {
  if (Current() == State::DISABLE)
    SwitchOn();
  else
    SwitchOff();
  Storage::SetInt(kKey, static_cast<int32_t>(Current()));
  Storage::Save();
  return Current();
}

void Music::Play(platform::AudioSource* source, float volume, float pitch) {
  SwitchedPlayback::Play(Current() == State::ENABLE, source, volume, pitch);
}
void Music::Play(Zell::Node* parent, platform::AudioSource* source) {
  SwitchedPlayback::Play(Current() == State::ENABLE, parent, source);
}
void Music::Stop(platform::AudioSource* source) { SwitchedPlayback::Stop(source); }
void Music::Fade(platform::AudioSource* source, float time, float start, float finish,
                 std::function<void(platform::AudioSource*)> action, bool play) {
  SwitchedPlayback::Fade(Current() == State::ENABLE, source, time, start, finish, std::move(action), play);
}

}  // namespace Zell::Audio
