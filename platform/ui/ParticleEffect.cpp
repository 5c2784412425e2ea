/*
 * Runs a timed effect and draws it as a single growing, fading look. Enabling registers it for
 * drawing, Update advances the clock, and CollectDraws turns the elapsed fraction into size and
 * alpha. A run that ends by itself or through Stop goes through Finish, while disabling just
 * resets the state without raising onStopped.
 */
#include "platform/ui/ParticleEffect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace platform {

void ParticleEffect::Play() {
  // A paused run resumes where it was; otherwise playing starts again from zero, even in the
  // middle of a run.
  if (paused_) {
    paused_ = false;
    return;
  }
  playing_ = true;
  time_ = 0;
}

void ParticleEffect::Stop() {
  if (!playing_) return;
  Finish();
}

void ParticleEffect::Pause() {
  if (playing_) paused_ = true;
}

// State is cleared before the event, so listeners see the effect as stopped. The stop action comes
// last and applies even if a listener called Play.
void ParticleEffect::Finish() {
  playing_ = paused_ = false;
  time_ = 0;
  onStopped.Invoke();
  if (stopAction == StopAction::Disable)
    gameObject().SetActive(false);
  else if (stopAction == StopAction::Destroy)
    gameObject().scene().Destroy(&gameObject());
}

void ParticleEffect::OnEnable() {
  DrawRegistry::Add(this);
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  DrawRegistry::Remove(this);
  playing_ = paused_ = false;
  time_ = 0;
}

void ParticleEffect::Update() {
  if (!playing_ || paused_) return;
  float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  time_ += dt;
  // With a duration of zero or less the run has no end of its own and lasts until Stop or
  // disabling.
  if (duration <= 0 || time_ < duration) return;
  if (loop)
    time_ = std::fmod(time_, duration);
  else
    Finish();
}

void ParticleEffect::CollectDraws(DrawList& out) {
  if (!playing_ || look.empty() || !gameObject().activeInHierarchy()) return;
  float t = duration > 0 ? mathf::Clamp01(time_ / duration) : 1;
  DrawCmd cmd;
  cmd.look = look;
  Color c = color;
  c.a *= 1 - t;
  cmd.color = c;
  // Halfway through, the look is at 0.75 of its size and half its alpha.
  float grow = mathf::Lerp(0.5f, 1.0f, t);
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  cmd.center = p.xy();
  cmd.size = {size.x * std::fabs(s.x) * grow, size.y * std::fabs(s.y) * grow};
  cmd.rotation = transform().rotation();
  if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) {
    cmd.space = DrawSpace::Screen;
    cmd.sortingOrder = canvas->effectiveSortingOrder();
  } else {
    cmd.space = DrawSpace::World;
    cmd.sortingLayer = sortingLayer;
    cmd.sortingOrder = sortingOrder;
    cmd.z = p.z;
  }
  out.Add(std::move(cmd));
}

}  // namespace platform
