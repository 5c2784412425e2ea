#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"

namespace platform {

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop plays backwards
  Incremental,  // each loop goes on from where the previous one ended
};

class Sequence;
class TweenSystem;
namespace detail {
struct TweenTargetList;  // an entry of the by-target index (Tween.cpp)
}

// One animation on a timeline: an optional delay, then `loops` runs of
// `duration` seconds. Live tweens are owned by the TweenSystem (or by the
// Sequence they were added to) and reached through TweenRef handles.
//
// Callback order within one step: OnStart and OnPlay (first step only), the
// new value, OnUpdate, OnStepComplete for each loop that ended, OnComplete.
// Any callback may create or kill tweens, this one included.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings.
  void SetEase(Ease ease, float shape = 0, float period = 0);
  void SetEase(AnimationCurve curve);
  void SetDelay(float seconds);
  // loops: 1 plays once, -1 repeats forever.
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetRelative(bool relative = true);
  void SetId(std::string id) { id_ = std::move(id); }
  // The tween is killed silently (no callback) once the target is destroyed.
  void SetTarget(Object* target);
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetUpdate(bool ignoreTimeScale) { ignoreTimeScale_ = ignoreTimeScale; }
  void SetOnStart(Callback cb) { SetCallback(onStart_, kOnStart, std::move(cb)); }
  void SetOnPlay(Callback cb) { SetCallback(onPlay_, kOnPlay, std::move(cb)); }
  void SetOnUpdate(Callback cb) { SetCallback(onUpdate_, kOnUpdate, std::move(cb)); }
  void SetOnStepComplete(Callback cb) { SetCallback(onStepComplete_, kOnStepComplete, std::move(cb)); }
  void SetOnComplete(Callback cb) { SetCallback(onComplete_, kOnComplete, std::move(cb)); }
  void SetOnKill(Callback cb) { onKill_ = std::move(cb); }

  // Control. Pause, Play, Restart and Goto apply to top-level tweens only: a
  // tween inside a sequence follows the sequence.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Back to the start (delay included) and playing.
  void Restart();
  // To the end, firing what lies on the way; an endless tween ends its
  // current loop.
  void Complete();
  // To `seconds` of the timeline (loops included, delay skipped); paused
  // afterwards unless `andPlay`.
  void Goto(float seconds, bool andPlay = false);
  // Captures the start values now instead of on the first step.
  void ForceInit();

  // State.
  bool active() const { return active_; }
  bool playing() const { return active_ && playing_; }
  bool complete() const { return complete_; }
  bool started() const { return started_; }
  bool nested() const { return nested_; }
  float Elapsed(bool includeLoops = true) const;
  // Infinite for an endless tween when loops are included.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  float delay() const { return static_cast<float>(delay_); }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }
  const std::string& id() const { return id_; }
  // Null when there is none or it is gone.
  Object* target() const { return TargetAlive() ? const_cast<Object*>(targetAddress_) : nullptr; }
  // The address is compared first: lookups by target walk every live tween, and most differ.
  bool HasTarget(const Object* o) const { return o && hasTarget_ && targetAddress_ == o && TargetAlive(); }
  // Every tween (nested ones too) whose target is at `o`'s address, live or not, added to `out` in
  // the order they got it; the caller checks HasTarget and active(). Main thread only, like every
  // tween.
  class Hold;
  static void WithTargetAddress(const Object* o, Hold& out);
  bool HasId(std::string_view id) const { return !id.empty() && id_ == id; }

  // Moves on whenever a tween dies or joins a sequence, so the system only sweeps its list when
  // something in it may have to go.
  static uint64_t LifeChanges() { return sLifeChanges_; }

  // Visits the tweens inside this one (sequences), depth first.
  virtual void ForEachNested(const std::function<void(Tween&)>& /*fn*/) {}

 protected:
  Tween();

  // Captures the start values; runs once, on the first step.
  virtual void Startup() {}
  // Applies the timeline of one loop moving from `from` to `to` (seconds
  // within the loop, 0..duration).
  virtual void RenderSegment(int loop, double from, double to) = 0;
  // A new loop begins after the previous one completed.
  virtual void BeginLoop(int /*loop*/) {}
  virtual void OnKilled(bool /*silent*/) {}

  float Eased(float t) const;
  bool linearEase() const { return !curve_ && ease_ == Ease::Linear; }
  bool relative() const { return relative_; }
  // True (and the tween killed without a callback) when its target is gone. Runs several times
  // per step, so the live case costs one load of the owner's use count and the destroyed flag.
  bool CheckTargetGone() {
    if (!hasTarget_ || TargetAlive()) return false;
    DoKill(true);
    return true;
  }
  // Runs user code; a throw is logged and kills the tween. False once killed. A template, so
  // the setter path does not wrap a lambda in a std::function every step.
  template <class F>
  bool Guard(const char* what, F&& fn) {
    try {
      std::forward<F>(fn)();
    } catch (const std::exception& e) {
      GuardFailed(what, e.what());
    } catch (...) {
      GuardFailed(what, nullptr);
    }
    return active_;
  }
  void KillSilently() { DoKill(true); }

  double duration_ = 0;

 private:
  friend class Sequence;
  friend class TweenSystem;

  // One frame of a top-level tween.
  void Step(double dt);
  // Driven by a sequence: `local` is its time since its slot began, delay included.
  void DriveInSequence(double local, bool fire);
  // Length inside a sequence: delay plus every loop (an endless tween counts once).
  double SequenceLength() const;
  bool EnsureStarted() { return active_ && (started_ || StartNow()); }
  bool StartNow();
  void GotoFull(double to, bool fire, bool forceComplete = false);
  // Most callbacks are empty, so that case stays inline: only the liveness checks run.
  bool Fire(const Callback& cb, const char* what) {
    if (!active_ || CheckTargetGone()) return false;
    return !cb || FireSet(cb, what);
  }
  // The same for one of this tween's own slots, whose emptiness is read from setCallbacks_ (beside
  // the state) rather than from the std::function far down the object.
  enum CallbackBit : uint8_t {
    kOnStart = 1,
    kOnPlay = 2,
    kOnUpdate = 4,
    kOnStepComplete = 8,
    kOnComplete = 16
  };
  bool FireOwn(CallbackBit bit, const Callback& cb, const char* what) {
    if (!active_ || CheckTargetGone()) return false;
    return !(setCallbacks_ & bit) || FireSet(cb, what);
  }
  void SetCallback(Callback& slot, CallbackBit bit, Callback cb) {
    slot = std::move(cb);
    if (slot)
      setCallbacks_ |= bit;
    else
      setCallbacks_ &= static_cast<uint8_t>(~bit);
  }
  bool FireSet(const Callback& cb, const char* what);
  void GuardFailed(const char* what, const char* error);
  void DoKill(bool silent);
  static uint64_t sLifeChanges_;
  void Index();
  void Unindex();
  // A tween with no target, or whose target is gone, reads false. The weak pointer is only
  // asked whether the owner still lives (no lock), then the object's destroyed flag is read.
  bool TargetAlive() const { return hasTarget_ && !target_.expired() && !targetAddress_->destroyed(); }

  // What every step reads comes first, so a step touches two cache lines of the tween rather
  // than every member: the callbacks, the id and the curve lie beyond.
  bool active_ = true;
  bool playing_ = true;
  bool playPending_ = true;  // OnPlay is due on the next step
  bool started_ = false;
  bool complete_ = false;
  bool nested_ = false;
  bool delayDone_ = true;
  bool hasTarget_ = false;
  bool autoKill_ = true;
  bool ignoreTimeScale_ = false;
  bool relative_ = false;
  uint8_t setCallbacks_ = 0;  // a bit per non-empty callback slot below
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int curLoop_ = 0;
  double curPos_ = 0;
  double delay_ = 0;
  double delayElapsed_ = 0;
  Ease ease_;
  float easeShape_ = 0, easePeriod_ = 0;
  const Object* targetAddress_ = nullptr;
  // Held like a Ref<Object>, but read without locking it (see TargetAlive).
  std::weak_ptr<Object> target_;
  std::unique_ptr<AnimationCurve> curve_;

  std::string id_;
  // Links of the by-target index: the tweens of one address, in the order they got it.
  detail::TweenTargetList* list_ = nullptr;
  Tween* prevByTarget_ = nullptr;
  Tween* nextByTarget_ = nullptr;
  Callback onStart_, onPlay_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// Tweens kept alive for a walk whose steps may end any of them (a kill by target). The first few
// are held in place, so the common case (a target with a tween or two) allocates nothing.
class Tween::Hold {
 public:
  // Lets go in the order they were added, the ones in place first.
  ~Hold() {
    for (auto& t : inPlace_) t.reset();
  }

  size_t size() const { return size_; }
  Tween& operator[](size_t i) { return i < kInPlace ? *inPlace_[i] : *more_[i - kInPlace]; }
  void push_back(std::shared_ptr<Tween> t) {
    if (size_ < kInPlace)
      inPlace_[size_] = std::move(t);
    else
      more_.push_back(std::move(t));
    ++size_;
  }

 private:
  static constexpr size_t kInPlace = 4;
  std::array<std::shared_ptr<Tween>, kInPlace> inPlace_{};
  std::vector<std::shared_ptr<Tween>> more_;
  size_t size_ = 0;
};

}  // namespace platform
