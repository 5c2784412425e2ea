#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

// Plays nothing; keeps what it was asked to play so tests can see it. A one-shot voice ends when its
// clip would have ended (on unscaled game time), as on a real device, and the record of plays keeps
// only the latest ones, so a long headless run does not keep every sound it ever made.
class NullAudioDevice : public AudioDevice {
 public:
  struct Played {
    VoiceId id;
    std::string clip;
    float volume;
    bool loop;
    double endsAt = 0;  // unscaled time; looping voices never end
  };
  // How many of the latest plays played() keeps.
  static constexpr std::size_t kPlayedKept = 1024;

  bool isNull() const override { return true; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId id) override;
  void StopAll() override;
  void SetVolume(VoiceId id, float volume) override;
  void SetPaused(VoiceId, bool) override {}
  void setMasterVolume(float volume) override { master_ = volume; }

  // The latest plays, oldest first: at least the last kPlayedKept, at most twice as many.
  const std::vector<Played>& played() const { return played_; }
  // The voices asked for and not stopped (the null device never ends one by itself).
  const std::vector<Played>& live() const { return live_; }
  float masterVolume() const { return master_; }

 private:
  std::vector<Played> played_;
  std::vector<Played> live_;
  VoiceId nextId_ = 1;
  float master_ = 1;
};

}  // namespace platform
