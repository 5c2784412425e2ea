#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Easing.h"

namespace platform {

// Where a track reads and writes its value: plain functions on the object, so a step costs an
// indirect call and allocates nothing.
template <class V>
struct QuickBinding {
  void* object = nullptr;
  V (*get)(void*) = nullptr;
  void (*set)(void*, V) = nullptr;
  explicit operator bool() const { return object && get && set; }
};

namespace quick {
QuickBinding<Vec3> LocalScale(Transform& t);
QuickBinding<Vec3> LocalPosition(Transform& t);

// The alpha of a colour (sprites, images, texts), the other channels left alone; or the alpha of
// anything with alpha()/setAlpha() (groups, materials).
template <class T>
QuickBinding<float> Alpha(T* c) {
  if (!c) return {};
  if constexpr (requires(T * x) {
                  x->alpha();
                  x->setAlpha(1.0f);
                }) {
    return {c, [](void* o) { return static_cast<float>(static_cast<T*>(o)->alpha()); },
            [](void* o, float a) { static_cast<T*>(o)->setAlpha(a); }};
  } else {
    return {c, [](void* o) { return static_cast<Color>(static_cast<T*>(o)->color()).a; },
            [](void* o, float a) {
              T* x = static_cast<T*>(o);
              Color col = x->color();
              col.a = a;
              x->setColor(col);
            }};
  }
}
}  // namespace quick

// A short fixed animation (a pop-up text's grow, fade and rise), described by its caller and then
// played by the QuickAnimator. Each track takes its value from what it holds when the track starts
// to an end (or moves it by an amount, on top of other moves) over its own slot of the timeline,
// eased; an optional callback runs once the timeline passes its moment. Tracks of one value must not
// overlap; tracks run in the order they were added. It plays as a sequence of tweens would (start
// values taken when each track starts, the end value exact), at a fraction of the cost.
class QuickAnimation {
 public:
  static constexpr int kMaxTracks = 6;

  QuickAnimation() = default;
  // Moves carry the tracks in use only: every play is moved into the animator's list, and moved
  // again when an ended play's slot is refilled.
  QuickAnimation(QuickAnimation&& other) noexcept { *this = std::move(other); }
  QuickAnimation& operator=(QuickAnimation&& other) noexcept;

  QuickAnimation& To(QuickBinding<float> b, float end, double start, double duration, Ease ease);
  QuickAnimation& To(QuickBinding<Vec3> b, Vec3 end, double start, double duration, Ease ease);
  QuickAnimation& By(QuickBinding<Vec3> b, Vec3 by, double start, double duration, Ease ease);
  // The callback at `time`; a second call replaces it.
  QuickAnimation& At(double time, std::function<void()> callback);

  // Where the last track ends or the callback runs, whichever is later.
  double length() const { return length_; }
  int trackCount() const { return count_; }

 private:
  friend class QuickAnimator;
  enum class Kind : uint8_t { Float, Vec3To, Vec3By };
  // What a track reads and writes: float or Vec3 functions, by its kind.
  struct FloatAccess {
    float (*get)(void*);
    void (*set)(void*, float);
  };
  struct Vec3Access {
    Vec3 (*get)(void*);
    void (*set)(void*, Vec3);
  };
  union Access {
    FloatAccess f;
    Vec3Access v;
  };
  // One cache line each (the animator lines them up): a frame walks the running tracks of every
  // playing animation. What little else a track needs lies beside the masks, in the line the
  // frame reads first.
  // Left unset until Add clears it: an animation (and every play's slot) is made with room for
  // all its tracks, and most use fewer.
  struct Track {
    double start, duration;
    void* object;
    Access access;
    // A float track uses x alone. A move by: the amount already applied, and the whole amount.
    Vec3 from, to;
  };
  static_assert(sizeof(Track) == 64);
  Track* Add(Kind kind, double start, double duration, Ease ease);
  // Brings every reached track to `to` seconds of the timeline. `waitFrom` is a bound at or below the
  // start of every track still waiting (see WaitBound): before it the waiting tracks are passed over
  // without reading their lines. Render keeps it up to date as tracks start.
  void Render(double to, float& waitFrom);
  // A float at or below the earliest start of the waiting tracks (+inf when none waits), so that a
  // time below it is below every such start, exactly.
  float WaitBound() const;
  static float FloatAtOrBelow(double start);

  // Read on every frame, beside the animator's own fields for the play.
  uint8_t count_ = 0;
  // One bit per track that has not reached its end, so a frame visits only those; and one per
  // track that has not started yet.
  uint8_t pending_ = 0;
  uint8_t waiting_ = 0;
  Kind kinds_[kMaxTracks] = {};
  uint8_t eases_[kMaxTracks] = {};
  Track tracks_[kMaxTracks];
  // Read when the play reaches its callback or its end.
  double length_ = 0;
  double callbackAt_ = -1;
  double firstStart_ = std::numeric_limits<double>::infinity();  // of every track added
  std::function<void()> callback_;
};

// Plays QuickAnimations from one flat list in the loop's Advance stage, on game time, beside the
// tweens. A play belongs to an owner and ends silently when the owner is destroyed; a finished or
// stopped play leaves the list in constant time (its slot is reused), so neither a step nor the
// sweep walks anything but what plays and what died.
class QuickAnimator final : public EngineSystem {
 public:
  // The running engine's animator, made on first use; null without an engine.
  static QuickAnimator* Get();
  static QuickAnimator* Find();

  int order() const override { return 100; }
  void Advance(Engine& engine) override;

  // Plays `anim` for `owner`, from this frame's Advance on (the next one if made during Advance).
  // Returns the play's handle (never 0), or 0 when nothing plays.
  uint64_t Play(Object& owner, QuickAnimation&& anim);
  // Ends the play now, without its callback; a handle that ended already is ignored.
  void Stop(uint64_t handle);
  void Pause(uint64_t handle, bool paused);
  bool Playing(uint64_t handle) const;
  size_t ActiveCount() const { return plays_.size() - dead_.size(); }

 private:
  // What a frame reads of a play fills its first cache line, with the animation's masks; each
  // track then has a line of its own. Fewer lines touched per play matter more than the few
  // instructions the split costs: a frame walks every pop-up on screen.
  struct alignas(64) Entry {
    const Object* owner = nullptr;
    std::weak_ptr<Object> life;
    double elapsed = 0;
    // Its callback's moment while that is to come, else its end: before it a step only renders.
    double eventAt = 0;
    bool dead = false;
    bool paused = false;
    // See QuickAnimation::Render; in the first line, beside what else a frame reads.
    float waitFrom = 0;
    QuickAnimation anim;
    uint64_t handle = 0;
  };
  Entry* Lookup(uint64_t handle);
  const Entry* Lookup(uint64_t handle) const;
  void Kill(size_t index);
  void Sweep();

  std::vector<Entry> plays_;
  std::vector<size_t> dead_;          // indices of plays_ that ended since the last sweep
  std::vector<uint32_t> slotOf_;      // handle slot -> index in plays_
  std::vector<uint32_t> generation_;  // per handle slot, so a stale handle never stops a new play
  std::vector<uint32_t> freeSlots_;
  bool advancing_ = false;
};

}  // namespace platform
