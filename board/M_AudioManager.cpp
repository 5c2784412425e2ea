#include "board/M_AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace Plonq {

void M_AudioManager::Awake() {
  ins = this;
  if (!audioSource) audioSource = GetComponent<platform::AudioSource>();
}

void M_AudioManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void M_AudioManager::PlayAudio(AUDIOTYPE audioType) {
  platform::AudioSource* source = audioSource.get();
  if (!source) return;
  auto putMusic = [source](const Clip& clip) {
    if (!clip) return;
    source->clip = clip;
    source->Play();
  };
  switch (audioType) {
    case AUDIOTYPE::MainBGM: {
      const Clip& first = ClipOf(AUDIOTYPE::MainBGM);
      if ((first && source->clip == first) || (MainBGM2 && source->clip == MainBGM2)) return;
      const bool second = platform::Random::Range(0, 2) == 1 && MainBGM2;
      putMusic(second ? MainBGM2 : first);
      return;
    }
    case AUDIOTYPE::BlColorBallBGM:
    case AUDIOTYPE::BlColorBallRun:
      if (source->clip != ClipOf(audioType)) putMusic(ClipOf(audioType));
      return;
    case AUDIOTYPE::BonusTimeBGM:
      putMusic(ClipOf(audioType));
      return;
    default:
      if (const Clip& clip = ClipOf(audioType)) source->PlayOneShot(clip, source->volume);
      return;
  }
}

}  // namespace Plonq
