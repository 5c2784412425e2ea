/*
 * Performs the play, stop and fade steps for callers that hand in their switch state. With the
 * switch off, Play and Fade return without touching the source; Stop has no such check. Fade
 * tweens the volume in a sequence and then runs the callback.
 */
#include "helpers/zell/audio/SwitchedPlayback.h"

#include "helpers/zell/Node.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweens.h"

namespace Zell::Audio {

void SwitchedPlayback::Play(bool on, platform::AudioSource* source, float volume, float pitch) {
  if (!source || !on) return;
  // Only values above -1 are applied, so 0 still counts as a setting and silences the source.
  if (volume > -1) source->volume = volume;
  if (pitch > -1) source->pitch = pitch;
  source->Play();
}

void SwitchedPlayback::Play(bool on, Zell::Node* parent, platform::AudioSource* source) {
  if (!on) return;
  if (!source) {
    platform::Log::Warning("Zell.Audio: no source to play");
    return;
  }
  if (parent) source->transform().setPosition(parent->transform().position());
  source->Play();
}

void SwitchedPlayback::Stop(platform::AudioSource* source) {
  if (!source) {
    platform::Log::Warning("Zell.Audio: no source to stop");
    return;
  }
  source->Stop();
}

void SwitchedPlayback::Fade(bool on, platform::AudioSource* source, float time, float start, float finish,
                            std::function<void(platform::AudioSource*)> action, bool play) {
  // Returning here also skips the action, so callers cannot count on it while the switch is off.
  if (!on || !source) return;
  if (play && !source->isPlaying()) Play(true, source, -1, -1);
  source->volume = start;
  // The sequence runs on after this call, so its lambdas test a Ref before use instead of keeping
  // the raw pointer.
  platform::Ref<platform::AudioSource> ref(source);
  auto seq = platform::Tweens::Sequence();
  seq.Append(platform::Tweens::To<float>(
                 source, [ref] { return ref ? ref->volume : 0.0f; },
                 [ref](float v) {
                   if (ref) ref->volume = v;
                 },
                 finish, time)
                 .SetEase(platform::Ease::InOutSine));
  seq.AppendCallback([ref, action = std::move(action)] {
    if (action && ref) action(ref.get());
  });
  // The whole fade goes with its source.
  seq.SetTarget(source);
}

}  // namespace Zell::Audio
