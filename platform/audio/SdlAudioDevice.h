#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

// The default output through SDL: 44.1 kHz mono float, mixed in SDL's audio
// callback. The mixer is the only state the audio thread touches, and the
// lock is held only while it is read or changed.
class SdlAudioDevice : public AudioDevice {
 public:
  // Null, with `error` set, when the device cannot be opened.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;

  bool isNull() const override { return false; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId id) override;
  void StopAll() override;
  void SetVolume(VoiceId id, float volume) override;
  void SetPaused(VoiceId id, bool paused) override;
  void setMasterVolume(float volume) override;

  // Audio callbacks run so far (to see that the device is alive).
  uint64_t callbacks() const;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  mutable std::mutex mutex_;
  AudioMixer mixer_;
  uint64_t callbacks_ = 0;
};

}  // namespace platform
