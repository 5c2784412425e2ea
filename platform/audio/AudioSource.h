#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Component.h"

namespace platform {

// Plays clips on the process's AudioDevice (Context::Get<AudioDevice>()).
// Whether it is playing is kept on game time from the clip lengths, not read
// back from the device, so it answers the same with the null device or no
// device at all. Volume and mute changes reach the device each Update.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1;  // 0..1
  // Playback speed. Kept for callers that set it; our synthesised clips always play at 1.
  float pitch = 1;
  bool mute = false;
  bool playOnAwake = false;

  // Starts `clip` from its beginning, replacing what this source played.
  void Play();
  // Ends the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  // A clip on top of the main one; it does not loop and Stop ends it.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1);

  // The main clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Shot {
    AudioDevice::VoiceId voice;
    float scale;
    double endsAt;
  };
  float Effective() const;
  double Now() const;
  void StopVoices();

  AudioDevice::VoiceId voice_ = 0;
  bool playing_ = false;
  bool playingLoop_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAt_ = 0;
  float pushedVolume_ = -1;
  std::vector<Shot> shots_;
};

}  // namespace platform
