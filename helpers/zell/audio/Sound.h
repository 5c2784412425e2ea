/*
 * Static front for sound effects: callers play, fade and stop sources through it, and one switch
 * shared by the whole program decides whether Play and Fade act.
 */
#pragma once
#include <functional>

#include "platform/audio/AudioSource.h"

namespace Zell {
class Node;
}

namespace Zell::Audio {

// The library's own sound-effect switch, kept under "states.sound" (0 on, 1 off).
class Sound {
 public:
  enum class State { ENABLE = 0, DISABLE = 1 };
  static constexpr const char* kKey = "states.sound";

  static State state();
  // Overwrites the switch in memory, dropping a change that was not stored.
  static void ReadState();

  static void SwitchOn();
  static void SwitchOff();
  static State ChangeState();
  // The default -1 leaves the source's own volume or pitch as it is.
  static void Play(platform::AudioSource* source, float volume = -1, float pitch = -1);
  static void Play(Zell::Node* parent, platform::AudioSource* source);
  static void Stop(platform::AudioSource* source);
  static void Fade(platform::AudioSource* source, float time, float start, float finish,
                   std::function<void(platform::AudioSource*)> action, bool play = true);

 private:
  static State& Current();
};

}  // namespace Zell::Audio
