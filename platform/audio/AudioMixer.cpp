/*
 * Adds up the playing voices, each read from its own position, into one buffer. Voices enter
 * through Play and leave by Stop, StopAll, or the end of the Mix in which a one-shot runs out. Ids
 * start at 1 and only grow, so 0 can mean that nothing was started.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace platform {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip || clip->sampleCount() == 0) return 0;
  VoiceId id = nextId_++;
  voices_.push_back({id, std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop, false});
  return id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}
void AudioMixer::StopAll() { voices_.clear(); }

void AudioMixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}
void AudioMixer::SetPaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}
bool AudioMixer::IsActive(VoiceId id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}
void AudioMixer::setMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);
  for (auto& v : voices_) {
    if (v.paused) continue;
    const auto& s = v.clip->samples();
    const float gain = v.volume * master_;
    for (int i = 0; i < frames; ++i) {
      // Tested before each read, so a loop wraps inside the buffer: 3 samples into 5 frames give
      // samples 0, 1, 2, 0, 1.
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      out[i] += s[v.position++] * gain;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples().size(); });
  // Limited after the whole sum: 0.8 + 0.7 - 0.6 stays 0.9, where clamping after each voice would
  // give 0.4.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
