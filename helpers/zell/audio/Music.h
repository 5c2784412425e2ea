#pragma once
#include <functional>

#include "platform/audio/AudioSource.h"

namespace Zell {
class Node;
}

namespace Zell::Audio {

// The library's own music switch, kept under "states.music" (0 on, 1 off).
// Switching pauses or resumes every audio source in memory.
class Music {
 public:
  enum class State { ENABLE = 0, DISABLE = 1 };
  static constexpr const char* kKey = "states.music";

  // Read from the key on first use.
  static State state();
  // Reads the switch from its key again.
  static void ReadState();

  static void SwitchOn();
  static void SwitchOff();
  // Flips the switch, stores it and writes the store to the device; returns the new state.
  static State ChangeState();
  static void Play(platform::AudioSource* source, float volume = -1, float pitch = -1);
  static void Play(Zell::Node* parent, platform::AudioSource* source);
  static void Stop(platform::AudioSource* source);
  static void Fade(platform::AudioSource* source, float time, float start, float finish,
                   std::function<void(platform::AudioSource*)> action, bool play = true);

 private:
  static State& Current();
};

}  // namespace Zell::Audio
