/*
 * Plays a main clip and one-shots on top of it, and keeps its own start and end times on game time
 * beside the device's voices. The device is looked up at each use and may be absent; the times are
 * kept all the same. Pausing freezes these times, and resuming shifts them by the length of the
 * pause.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Context.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {
AudioDevice* Device() { return Context::Get<AudioDevice>(); }
}  // namespace

float AudioSource::Effective() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
double AudioSource::Now() const { return paused_ ? pausedAt_ : Time::time(); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (AudioDevice* d = Device(); d && voice_) d->Stop(voice_);
  // Cleared before UnPause, which would otherwise resume the voice just stopped. One-shots are
  // left running.
  voice_ = 0;
  // A paused source resumes its one-shots when the new clip starts.
  if (paused_) UnPause();
  playing_ = false;
  if (!clip) return;
  playing_ = true;
  playingLoop_ = loop;
  startedAt_ = Time::time();
  pushedVolume_ = Effective();
  if (AudioDevice* d = Device()) voice_ = d->Play(clip, pushedVolume_, loop);
}

void AudioSource::StopVoices() {
  if (AudioDevice* d = Device()) {
    if (voice_) d->Stop(voice_);
    for (auto& s : shots_) d->Stop(s.voice);
  }
  voice_ = 0;
  shots_.clear();
}

void AudioSource::Stop() {
  // Leaves no voice and no shot behind, so a second Stop, as from OnDisable and then OnDestroy,
  // does nothing more.
  StopVoices();
  playing_ = paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || !isPlaying()) return;
  paused_ = true;
  pausedAt_ = Time::time();
  if (AudioDevice* d = Device()) {
    if (voice_) d->SetPaused(voice_, true);
    for (auto& s : shots_) d->SetPaused(s.voice, true);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  const double held = Time::time() - pausedAt_;
  paused_ = false;
  // Started at 10, paused at 12 and resumed at 15: the start moves to 13, so time() goes on from
  // 2.
  startedAt_ += held;
  for (auto& s : shots_) s.endsAt += held;
  if (AudioDevice* d = Device()) {
    if (voice_) d->SetPaused(voice_, false);
    for (auto& s : shots_) d->SetPaused(s.voice, false);
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!shot) return;
  if (paused_) UnPause();
  const float scale = std::max(0.0f, volumeScale);
  Shot s{0, scale, Time::time() + shot->length()};
  if (AudioDevice* d = Device()) s.voice = d->Play(shot, std::min(1.0f, Effective() * scale), false);
  // Finished shots are dropped here, which keeps the list short for a source that is never
  // stopped.
  std::erase_if(shots_, [now = Time::time()](const Shot& o) { return o.endsAt <= now; });
  shots_.push_back(s);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  const double now = Time::time();
  // Uses the loop flag as it was at Play, since a later change of `loop` does not reach the
  // running voice.
  if (playing_ && clip && (playingLoop_ || now - startedAt_ < clip->length())) return true;
  return std::any_of(shots_.begin(), shots_.end(), [now](const Shot& s) { return s.endsAt > now; });
}

float AudioSource::time() const {
  if (!playing_ || !clip || clip->length() <= 0) return 0;
  const double t = Now() - startedAt_;
  if (playingLoop_) return static_cast<float>(std::fmod(t, clip->length()));
  return static_cast<float>(std::min<double>(t, clip->length()));
}

void AudioSource::Update() {
  const float v = Effective();
  // The initial -1 lies outside 0..1, so the first Update sends the volume unless Play has already
  // done so.
  if (v == pushedVolume_) return;
  pushedVolume_ = v;
  AudioDevice* d = Device();
  if (!d) return;
  if (voice_) d->SetVolume(voice_, v);
  for (auto& s : shots_) d->SetVolume(s.voice, std::min(1.0f, v * s.scale));
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
