/*
 * Forwards settings and playback calls to a tween that is owned elsewhere. Each call locks the
 * weak pointer for its own duration, so the tween cannot be freed halfway through. Setters return
 * the derived type given as Self, so a chain keeps its own handle type, and queries fall back to
 * false or zero when the lock fails.
 */
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/tween/Tween.h"

namespace platform {

// The builder and control surface shared by TweenRef and SequenceRef. It
// holds the tween weakly: every call is safe (and does nothing) once the
// tween is gone. Settings return the handle for chaining.
template <class Self>
class TweenHandle {
 public:
  TweenHandle() = default;
  // A null pointer gives the same empty handle as the default constructor.
  explicit TweenHandle(const std::shared_ptr<Tween>& t) : w_(t) {}

  Self& SetEase(Ease ease, float shape = 0, float period = 0) {
    if (auto t = lock()) t->SetEase(ease, shape, period);
    return self();
  }
  Self& SetEase(AnimationCurve curve) {
    // The curve is moved on only if the lock succeeds; otherwise it is dropped with the argument.
    if (auto t = lock()) t->SetEase(std::move(curve));
    return self();
  }
  Self& SetDelay(float seconds) {
    if (auto t = lock()) t->SetDelay(seconds);
    return self();
  }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto t = lock()) t->SetLoops(loops, type);
    return self();
  }
  Self& SetRelative(bool relative = true) {
    if (auto t = lock()) t->SetRelative(relative);
    return self();
  }
  Self& SetId(std::string id) {
    if (auto t = lock()) t->SetId(std::move(id));
    return self();
  }
  Self& SetTarget(Object* target) {
    if (auto t = lock()) t->SetTarget(target);
    return self();
  }
  Self& SetAutoKill(bool autoKill) {
    if (auto t = lock()) t->SetAutoKill(autoKill);
    return self();
  }
  // true: real time, unaffected by the time scale.
  Self& SetUpdate(bool ignoreTimeScale) {
    if (auto t = lock()) t->SetUpdate(ignoreTimeScale);
    return self();
  }
  Self& OnStart(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnStart(std::move(cb));
    return self();
  }
  Self& OnPlay(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnPlay(std::move(cb));
    return self();
  }
  Self& OnUpdate(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnUpdate(std::move(cb));
    return self();
  }
  Self& OnStepComplete(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnStepComplete(std::move(cb));
    return self();
  }
  Self& OnComplete(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnComplete(std::move(cb));
    return self();
  }
  Self& OnKill(Tween::Callback cb) {
    if (auto t = lock()) t->SetOnKill(std::move(cb));
    return self();
  }

  // False covers both a tween that is gone and one that still exists but is no longer active.
  bool IsActive() const {
    auto t = lock();
    return t && t->active();
  }
  explicit operator bool() const { return IsActive(); }
  bool isPlaying() const {
    auto t = lock();
    return t && t->playing();
  }
  // Also false once the tween is gone, so a tween that completed and was then freed does not read
  // as complete here.
  bool IsComplete() const {
    auto t = lock();
    return t && t->complete();
  }
  // Const because the handle itself stays unchanged; the tween behind it does not.
  void Kill(bool complete = false) const {
    if (auto t = lock()) t->Kill(complete);
  }
  void Pause() const {
    if (auto t = lock()) t->Pause();
  }
  void Play() const {
    if (auto t = lock()) t->Play();
  }
  void Restart() const {
    if (auto t = lock()) t->Restart();
  }
  void Complete() const {
    if (auto t = lock()) t->Complete();
  }
  void Goto(float seconds, bool andPlay = false) const {
    if (auto t = lock()) t->Goto(seconds, andPlay);
  }
  void ForceInit() const {
    if (auto t = lock()) t->ForceInit();
  }
  // Zero is also the answer for a tween that is gone; check lock() where the difference matters.
  float Elapsed(bool includeLoops = true) const {
    auto t = lock();
    return t ? t->Elapsed(includeLoops) : 0.0f;
  }
  float Duration(bool includeLoops = true) const {
    auto t = lock();
    return t ? t->Duration(includeLoops) : 0.0f;
  }
  int CompletedLoops() const {
    auto t = lock();
    return t ? t->CompletedLoops() : 0;
  }

  // The result keeps the tween's memory alive while the caller holds it, but not its place in
  // TweenSystem, whose sweep drops inactive tweens regardless.
  std::shared_ptr<Tween> lock() const { return w_.lock(); }

 protected:
  // The cast is valid only when Self derives from TweenHandle<Self>, as TweenRef does.
  Self& self() { return static_cast<Self&>(*this); }
  // Weak, so a stored handle never prolongs a tween's life: once its owners let go, lock() yields
  // null.
  std::weak_ptr<Tween> w_;
};

// A handle on one tween (or sequence).
class TweenRef : public TweenHandle<TweenRef> {
 public:
  using TweenHandle::TweenHandle;
};

}  // namespace platform
