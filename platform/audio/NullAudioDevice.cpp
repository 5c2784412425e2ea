/*
 * Records plays instead of sounding them, in a recent history and a list of live voices. An
 * expired one-shot stays in the live list until the next non-null Play removes it.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/engine/Time.h"

namespace platform {

AudioDevice::VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  const double now = Time::unscaledTime();
  std::erase_if(live_, [now](const Played& p) { return !p.loop && p.endsAt <= now; });
  Played p{nextId_++, clip->name(), volume, loop, now + clip->length()};
  // Trimmed in halves so that a play costs O(1) on average.
  if (played_.size() >= 2 * kPlayedKept) played_.erase(played_.begin(), played_.end() - kPlayedKept);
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
