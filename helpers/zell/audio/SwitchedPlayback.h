#pragma once
#include <functional>

#include "platform/audio/AudioSource.h"

namespace Zell {
class Node;
}

namespace Zell::Audio {

// The play, stop and fade steps that Music and Sound share; each passes whether its switch is on.
class SwitchedPlayback {
 public:
  static void Play(bool on, platform::AudioSource* source, float volume, float pitch);
  static void Play(bool on, Zell::Node* parent, platform::AudioSource* source);
  static void Stop(platform::AudioSource* source);
  static void Fade(bool on, platform::AudioSource* source, float time, float start, float finish,
                   std::function<void(platform::AudioSource*)> action, bool play);
};

}  // namespace Zell::Audio
