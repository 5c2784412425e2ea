#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "board/AUDIOTYPE.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class AudioClip;
class AudioLibrary;
class AudioSource;
}  // namespace platform

namespace Plonq {

// The game's one sound player: music ids replace the source's clip, every other id plays a
// one-shot over it. The hit sounds that cells and blocks can ask for many times per physics step
// are throttled: one glass sound per 0.05 s and one money or coin sound per 0.1 s of game time.
class M_AudioManager : public platform::Behaviour {
 public:
  using Clip = std::shared_ptr<const platform::AudioClip>;

  static inline M_AudioManager* ins = nullptr;

  platform::Ref<platform::AudioSource> audioSource;
  // The volume that OpenAudio(true) restores.
  float volume = 1;
  // One clip per id; the main music has a second tune. Clips left unset when the object wakes are
  // taken from the sound library under the id's name (MainBGM2 for the second tune).
  std::array<Clip, kAudioTypeCount> clips{};
  Clip MainBGM2;

  bool canPlayHitGlassAudio = true;
  bool canPlayHitMoneyAudio = true;
  bool canPlayHitCoinAudio = true;

  static constexpr float kGlassGap = 0.05f;
  static constexpr float kHitGap = 0.1f;

  void PlayAudio(AUDIOTYPE audioType);
  Clip& ClipOf(AUDIOTYPE type) { return clips[static_cast<size_t>(type)]; }
  // Fills the unset clips from `library`.
  void FillClips(const platform::AudioLibrary& library);

  void OpenAudio(bool open);
  void StopAudio();
  void PauseAuido();
  void ResumAudio();
  void stopAll() {}

  static std::string_view Name(AUDIOTYPE type);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Plays `type` unless its flag is down; lowers the flag for `gap` s of game time.
  void Throttled(bool& flag, float gap, AUDIOTYPE type, float volumeScale);
};

}  // namespace Plonq
