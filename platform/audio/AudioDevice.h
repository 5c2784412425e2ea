#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

// The one sound output of the process (put in Context by app/). Voices are
// clips being played; ids are never reused, so a stale id is harmless.
class AudioDevice {
 public:
  using VoiceId = uint64_t;
  virtual ~AudioDevice() = default;

  // True when nothing is heard (headless, muted, or no device).
  virtual bool isNull() const = 0;
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void StopAll() = 0;
  virtual void SetVolume(VoiceId id, float volume) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  virtual void setMasterVolume(float volume) = 0;

  // The SDL device unless muted or headless; falls back to the null device,
  // with one log line, when the output cannot be opened.
  static std::unique_ptr<AudioDevice> Create(bool mute, bool headless);
};

}  // namespace platform
