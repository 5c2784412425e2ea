#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

// Sums the playing voices into one mono float buffer. Not locked: the device
// that shares it with its audio thread guards it.
class AudioMixer {
 public:
  using VoiceId = uint64_t;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
  void Stop(VoiceId id);
  void StopAll();
  void SetVolume(VoiceId id, float volume);
  void SetPaused(VoiceId id, bool paused);
  // Still in the mix (a one-shot leaves once its last sample was mixed).
  bool IsActive(VoiceId id) const;
  size_t voiceCount() const { return voices_.size(); }
  void setMasterVolume(float v);
  float masterVolume() const { return master_; }

  // Overwrites `out` with the next `frames` samples, clamped to [-1, 1].
  void Mix(float* out, int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    size_t position = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  Voice* Find(VoiceId id);
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1;
};

}  // namespace platform
