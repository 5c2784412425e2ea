#pragma once
#include <array>
#include <memory>

#include "board/AUDIOTYPE.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace Plonq {

// The game's one sound player: music replaces the source's clip, every other id plays a one-shot.
class M_AudioManager : public platform::Behaviour {
 public:
  using Clip = std::shared_ptr<const platform::AudioClip>;

  static inline M_AudioManager* ins = nullptr;

  platform::Ref<platform::AudioSource> audioSource;
  float volume = 1;
  // One clip per id; the main music has a second tune.
  std::array<Clip, kAudioTypeCount> clips{};
  Clip MainBGM2;

  void PlayAudio(AUDIOTYPE audioType);
  Clip& ClipOf(AUDIOTYPE type) { return clips[static_cast<size_t>(type)]; }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Plonq
