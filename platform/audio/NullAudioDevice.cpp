#include "platform/audio/NullAudioDevice.h"

namespace platform {

AudioDevice::VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  Played p{nextId_++, clip->name(), volume, loop};
  played_.push_back(p);
  live_.push_back(p);
  return p.id;
}

void NullAudioDevice::Stop(VoiceId id) {
  std::erase_if(live_, [id](const Played& p) { return p.id == id; });
}
void NullAudioDevice::StopAll() { live_.clear(); }

void NullAudioDevice::SetVolume(VoiceId id, float volume) {
  for (auto& p : live_)
    if (p.id == id) p.volume = volume;
}

}  // namespace platform
