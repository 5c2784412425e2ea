#include "platform/tween/QuickAnimator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {
// Frame times are summed in floats; a slot end this close counts as reached (as for tweens).
constexpr double kEps = 1e-6;
}  // namespace

namespace quick {
QuickBinding<Vec3> LocalScale(Transform& t) {
  return {&t, [](void* o) { return static_cast<Transform*>(o)->localScale(); },
          [](void* o, Vec3 v) { static_cast<Transform*>(o)->setLocalScale(v); }};
}
QuickBinding<Vec3> LocalPosition(Transform& t) {
  return {&t, [](void* o) { return static_cast<Transform*>(o)->localPosition(); },
          [](void* o, Vec3 v) { static_cast<Transform*>(o)->setLocalPosition(v); }};
}
}  // namespace quick

// --- QuickAnimation --------------------------------------------------------------------------

QuickAnimation::Track* QuickAnimation::Add(Kind kind, double start, double duration, Ease ease) {
  if (count_ >= kMaxTracks) {
    Log::Warning("quick animation: more than " + std::to_string(kMaxTracks) +
                 " tracks; the rest are dropped");
    return nullptr;
  }
  const auto bit = static_cast<uint8_t>(1u << count_);
  pending_ |= bit;
  waiting_ |= bit;
  kinds_[count_] = kind;
  eases_[count_] = static_cast<uint8_t>(ease);
  Track& t = tracks_[count_++];
  t = Track{};
  t.start = std::isfinite(start) && start > 0 ? start : 0.0;
  t.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
  length_ = std::max(length_, t.start + t.duration);
  firstStart_ = std::min(firstStart_, t.start);
  return &t;
}

QuickAnimation& QuickAnimation::To(QuickBinding<float> b, float end, double start, double duration,
                                   Ease ease) {
  if (!b) return *this;
  if (Track* t = Add(Kind::Float, start, duration, ease)) {
    t->object = b.object;
    t->access.f = {b.get, b.set};
    t->to.x = end;
  }
  return *this;
}

QuickAnimation& QuickAnimation::To(QuickBinding<Vec3> b, Vec3 end, double start, double duration, Ease ease) {
  if (!b) return *this;
  if (Track* t = Add(Kind::Vec3To, start, duration, ease)) {
    t->object = b.object;
    t->access.v = {b.get, b.set};
    t->to = end;
  }
  return *this;
}

QuickAnimation& QuickAnimation::By(QuickBinding<Vec3> b, Vec3 by, double start, double duration, Ease ease) {
  if (!b) return *this;
  if (Track* t = Add(Kind::Vec3By, start, duration, ease)) {
    t->object = b.object;
    t->access.v = {b.get, b.set};
    t->to = by;
  }
  return *this;
}

QuickAnimation& QuickAnimation::operator=(QuickAnimation&& other) noexcept {
  if (this == &other) return *this;
  std::copy(other.tracks_, other.tracks_ + other.count_, tracks_);
  std::copy(other.kinds_, other.kinds_ + other.count_, kinds_);
  std::copy(other.eases_, other.eases_ + other.count_, eases_);
  count_ = other.count_;
  pending_ = other.pending_;
  waiting_ = other.waiting_;
  length_ = other.length_;
  firstStart_ = other.firstStart_;
  callbackAt_ = other.callbackAt_;
  callback_ = std::move(other.callback_);
  other.count_ = 0;
  other.pending_ = 0;
  other.waiting_ = 0;
  return *this;
}

QuickAnimation& QuickAnimation::At(double time, std::function<void()> callback) {
  callbackAt_ = std::isfinite(time) && time > 0 ? time : 0.0;
  callback_ = std::move(callback);
  length_ = std::max(length_, callbackAt_);
  return *this;
}

// In line: the animator's step is its only caller, once per play and frame, and a call would save
// and restore most registers every time.
[[gnu::always_inline]] inline void QuickAnimation::Render(double to, float& waitFrom) {
  // The tracks in the order they were added, each until the frame that reaches its end.
  bool started = false;
  for (unsigned left = pending_; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    const auto bit = static_cast<uint8_t>(1u << i);
    Track& t = tracks_[i];
    const Kind kind = kinds_[i];
    // Only a waiting track can lie ahead: game time never runs backwards (a frame adds no less than
    // nothing), so a started one stays reached.
    if (waiting_ & bit) {
      // Below the bound every waiting track is still to come: its line need not be read.
      if (to < waitFrom || to < t.start) continue;
      waiting_ &= static_cast<uint8_t>(~bit);
      started = true;
      if (kind == Kind::Float)
        t.from.x = t.access.f.get(t.object);
      else if (kind == Kind::Vec3To)
        t.from = t.access.v.get(t.object);
    }
    const double local = to - t.start;
    const bool finished = local + kEps >= t.duration;
    if (finished) pending_ &= static_cast<uint8_t>(~bit);
    const float u = finished ? 1.0f : static_cast<float>(local / t.duration);
    const float e = Easing::Evaluate(static_cast<Ease>(eases_[i]), u);
    switch (kind) {
      case Kind::Float:
        t.access.f.set(t.object, t.from.x + (t.to.x - t.from.x) * e);
        break;
      case Kind::Vec3To:
        t.access.v.set(t.object, t.from + (t.to - t.from) * e);
        break;
      case Kind::Vec3By: {
        const Vec3 v = t.to * e;
        t.access.v.set(t.object, t.access.v.get(t.object) + (v - t.from));
        t.from = v;
        break;
      }
    }
  }
  if (started) waitFrom = WaitBound();
}

float QuickAnimation::WaitBound() const {
  double first = std::numeric_limits<double>::infinity();
  for (unsigned left = waiting_ & pending_; left != 0; left &= left - 1)
    first = std::min(first, tracks_[std::countr_zero(left)].start);
  return FloatAtOrBelow(first);
}

float QuickAnimation::FloatAtOrBelow(double start) {
  // Rounded to a float, then down past the start if the rounding went up: to the float just below,
  // which for a positive float (a start is never below zero) is the one whose bits are one less.
  const float bound = static_cast<float>(start);
  if (static_cast<double>(bound) > start) return std::bit_cast<float>(std::bit_cast<uint32_t>(bound) - 1);
  return bound;
}

// --- QuickAnimator ---------------------------------------------------------------------------

QuickAnimator* QuickAnimator::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<QuickAnimator>() : nullptr;
}

QuickAnimator* QuickAnimator::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->FindSystem<QuickAnimator>()) return s;
  return static_cast<QuickAnimator*>(e->AdoptSystem(std::make_unique<QuickAnimator>()));
}

QuickAnimator::Entry* QuickAnimator::Lookup(uint64_t handle) {
  const auto slot = static_cast<uint32_t>(handle & 0xffffffffu);
  const auto gen = static_cast<uint32_t>(handle >> 32);
  if (handle == 0 || slot >= generation_.size() || generation_[slot] != gen) return nullptr;
  Entry& e = plays_[slotOf_[slot]];
  return e.handle == handle && !e.dead ? &e : nullptr;
}

const QuickAnimator::Entry* QuickAnimator::Lookup(uint64_t handle) const {
  return const_cast<QuickAnimator*>(this)->Lookup(handle);
}

uint64_t QuickAnimator::Play(Object& owner, QuickAnimation&& anim) {
  if (owner.destroyed() || (anim.count_ == 0 && !anim.callback_)) return 0;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(generation_.size());
    generation_.push_back(1);
    slotOf_.push_back(0);
  }
  slotOf_[slot] = static_cast<uint32_t>(plays_.size());
  Entry& e = plays_.emplace_back();
  e.handle = (static_cast<uint64_t>(generation_[slot]) << 32) | slot;
  e.owner = &owner;
  e.life = owner.weak_from_this();
  e.eventAt = anim.callback_ ? anim.callbackAt_ : anim.length_;  // the callback never comes after the end
  e.anim = std::move(anim);
  e.waitFrom = QuickAnimation::FloatAtOrBelow(e.anim.firstStart_);  // every track waits yet
  return e.handle;
}

void QuickAnimator::Kill(size_t index) {
  Entry& e = plays_[index];
  if (e.dead) return;
  e.dead = true;
  e.anim.callback_ = nullptr;  // what it holds goes now, not at the sweep
  dead_.push_back(index);
}

void QuickAnimator::Stop(uint64_t handle) {
  if (Entry* e = Lookup(handle)) {
    Kill(static_cast<size_t>(e - plays_.data()));
    if (!advancing_) Sweep();
  }
}

void QuickAnimator::Pause(uint64_t handle, bool paused) {
  if (Entry* e = Lookup(handle)) e->paused = paused;
}

bool QuickAnimator::Playing(uint64_t handle) const {
  const Entry* e = Lookup(handle);
  return e && !e->paused;
}

void QuickAnimator::Sweep() {
  // Highest index first: the entry moved into a hole always comes from beyond every hole left.
  std::sort(dead_.begin(), dead_.end(), std::greater<>());
  for (size_t index : dead_) {
    const auto slot = static_cast<uint32_t>(plays_[index].handle & 0xffffffffu);
    if (index + 1 != plays_.size()) {
      plays_[index] = std::move(plays_.back());
      slotOf_[static_cast<uint32_t>(plays_[index].handle & 0xffffffffu)] = static_cast<uint32_t>(index);
    }
    plays_.pop_back();
    if (++generation_[slot] == 0) generation_[slot] = 1;  // 0 would make a handle of 0
    freeSlots_.push_back(slot);
  }
  dead_.clear();
}

void QuickAnimator::Advance(Engine&) {
  if (advancing_) return;  // a callback stepping the engine: the outer walk goes on
  advancing_ = true;
  const double dt = Time::deltaTime();
  const bool held = dt <= 0;       // a held clock leaves the values alone
  const size_t n = plays_.size();  // plays made by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    {
      Entry& e = plays_[i];
      if (e.dead || e.paused) continue;
      if (e.life.expired() || e.owner->destroyed()) {
        Kill(i);
        continue;
      }
      const double from = e.elapsed;
      if (held && from > 0) continue;
      // Only this walk moves a play's clock, so the new time is kept at hand through the render.
      const double to = from + dt;
      e.elapsed = to;
      e.anim.Render(to, e.waitFrom);
      if (to + kEps < e.eventAt) continue;
      QuickAnimation& a = e.anim;
      const bool due =
          a.callback_ && a.callbackAt_ <= to + kEps && (a.callbackAt_ > from + kEps || from == 0);
      if (!due) {
        if (to + kEps >= a.length_) Kill(i);
        continue;
      }
      // The callback may stop this play, start others (the list may grow) or step the engine, so
      // the entry is finished with before it runs.
      std::function<void()> run = std::move(a.callback_);
      a.callback_ = nullptr;
      e.eventAt = a.length_;
      if (to + kEps >= a.length_) Kill(i);
      try {
        run();
      } catch (const std::exception& ex) {
        Log::Error(std::string("quick animation callback failed: ") + ex.what());
      } catch (...) {
        Log::Error("quick animation callback failed");
      }
    }
  }
  advancing_ = false;
  Sweep();
}

}  // namespace platform
