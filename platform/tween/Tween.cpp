#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"

namespace platform {
namespace {
// Frame times are summed in floats; a timeline end this close counts as reached.
constexpr double kEps = 1e-6;
}  // namespace

uint64_t Tween::sLifeChanges_ = 0;

// The tweens of each target address, as an intrusive list, so a lookup by target does not walk
// every live tween and indexing a tween allocates at most the map node. Never destroyed: a tween
// may outlive static destruction at exit.
struct detail::TweenTargetList {
  Tween* head = nullptr;
  Tween* tail = nullptr;
};

namespace {
std::unordered_map<const Object*, detail::TweenTargetList>& ByTarget() {
  static auto* index = new std::unordered_map<const Object*, detail::TweenTargetList>();
  return *index;
}
}  // namespace

void Tween::Index() {
  // The map's nodes stay put when it rehashes, so the list can be held by address.
  list_ = &ByTarget()[targetAddress_];
  prevByTarget_ = list_->tail;
  nextByTarget_ = nullptr;
  (list_->tail ? list_->tail->nextByTarget_ : list_->head) = this;
  list_->tail = this;
}

void Tween::Unindex() {
  if (!list_) return;
  (prevByTarget_ ? prevByTarget_->nextByTarget_ : list_->head) = nextByTarget_;
  (nextByTarget_ ? nextByTarget_->prevByTarget_ : list_->tail) = prevByTarget_;
  const bool empty = !list_->head;
  prevByTarget_ = nextByTarget_ = nullptr;
  list_ = nullptr;
  if (empty) ByTarget().erase(targetAddress_);
}

Tween::Tween() : ease_(Easing::Default()) {}
Tween::~Tween() { Unindex(); }

void Tween::WithTargetAddress(const Object* o, Hold& out) {
  auto& index = ByTarget();
  auto it = index.find(o);
  if (it == index.end()) return;
  for (Tween* t = it->second.head; t; t = t->nextByTarget_)
    if (auto p = t->weak_from_this().lock()) out.push_back(std::move(p));
}

void Tween::SetEase(Ease ease, float shape, float period) {
  ease_ = ease;
  easeShape_ = shape;
  easePeriod_ = period;
  curve_.reset();
}

void Tween::SetEase(AnimationCurve curve) {
  if (curve.empty()) {
    Log::Warning("tween: an empty curve was given as ease; the ease is kept");
    return;
  }
  curve_ = std::make_unique<AnimationCurve>(std::move(curve));
}

void Tween::SetDelay(float seconds) {
  if (started_ || nested_) {
    Log::Warning("tween: the delay can only be set before a tween starts and before it joins a sequence");
    return;
  }
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  delayElapsed_ = 0;
  delayDone_ = delay_ <= 0;
}

void Tween::SetLoops(int loops, LoopType type) {
  if (started_ || nested_) {
    Log::Warning("tween: loops can only be set before a tween starts and before it joins a sequence");
    return;
  }
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void Tween::SetRelative(bool relative) {
  if (started_) {
    Log::Warning("tween: a started tween cannot become relative");
    return;
  }
  relative_ = relative;
}

void Tween::SetTarget(Object* target) {
  Unindex();
  if (!target) {
    target_.reset();
    targetAddress_ = nullptr;
    hasTarget_ = false;
    return;
  }
  target_ = target->weak_from_this();
  targetAddress_ = target;
  Index();
  hasTarget_ = true;
  if (!TargetAlive()) Log::Warning("tween: the target is not a live scene object; the tween will not run");
}

float Tween::Elapsed(bool includeLoops) const {
  return static_cast<float>(includeLoops ? curLoop_ * duration_ + curPos_ : curPos_);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(duration_);
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(duration_ * loops_);
}

int Tween::CompletedLoops() const {
  if (complete_) return loops_ < 0 ? curLoop_ + 1 : loops_;
  return curLoop_;
}

float Tween::Eased(float t) const {
  if (curve_) return curve_->EvaluateNormalized(std::clamp(t, 0.0f, 1.0f));
  return Easing::Evaluate(ease_, t, easeShape_, easePeriod_);
}

void Tween::GuardFailed(const char* what, const char* error) {
  if (error)
    Log::Error(std::string("tween ") + what + " failed: " + error + "; the tween is killed");
  else
    Log::Error(std::string("tween ") + what + " failed; the tween is killed");
  DoKill(false);
}

bool Tween::FireSet(const Callback& cb, const char* what) {
  // A copy: the callback may replace itself (or kill this tween) while it runs.
  Callback run = cb;
  return Guard(what, run);
}

void Tween::DoKill(bool silent) {
  if (!active_) return;
  active_ = false;
  playing_ = false;
  ++sLifeChanges_;
  if (hasTarget_ && !TargetAlive()) silent = true;
  OnKilled(silent);
  if (!silent && onKill_) {
    Callback run = onKill_;
    try {
      run();
    } catch (...) {
      Log::Error("tween OnKill failed");
    }
  }
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  auto keep = shared_from_this();
  if (complete) Complete();
  DoKill(false);
}

void Tween::Pause() {
  if (!active_ || nested_) return;
  playing_ = false;
}

void Tween::Play() {
  if (!active_ || nested_ || playing_) return;
  playing_ = true;
  playPending_ = true;
}

void Tween::Restart() {
  if (!active_ || nested_) return;
  auto keep = shared_from_this();
  if (started_ && (curLoop_ > 0 || curPos_ > 0 || complete_)) GotoFull(0, false);
  if (!active_) return;
  curLoop_ = 0;
  curPos_ = 0;
  complete_ = false;
  delayElapsed_ = 0;
  delayDone_ = delay_ <= 0;
  Play();
}

void Tween::Complete() {
  if (!active_) return;
  auto keep = shared_from_this();
  delayDone_ = true;
  if (!EnsureStarted()) return;
  GotoFull(0, true, true);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (!active_ || nested_) return;
  auto keep = shared_from_this();
  delayDone_ = true;
  if (!EnsureStarted()) return;
  GotoFull(std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0, true);
  if (!active_) return;
  if (andPlay)
    Play();
  else
    playing_ = false;
}

void Tween::ForceInit() {
  if (!active_) return;
  auto keep = shared_from_this();
  EnsureStarted();
}

bool Tween::StartNow() {
  if (CheckTargetGone()) return false;
  started_ = true;
  if (!Guard("start", [this] { Startup(); })) return false;
  if (!FireOwn(kOnStart, onStart_, "OnStart")) return false;
  if (playPending_) {
    playPending_ = false;
    if (!FireOwn(kOnPlay, onPlay_, "OnPlay")) return false;
  }
  return true;
}

void Tween::Step(double dt) {
  if (!active_ || nested_) return;
  if (CheckTargetGone()) return;
  if (!playing_ || complete_) return;
  // No keep-alive here: the system's list holds this tween for the whole walk.
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kEps < delay_) return;
    dt = std::max(0.0, delayElapsed_ - delay_);
    delayDone_ = true;
  } else if (dt <= 0 && started_) {
    return;  // a held clock (time scale 0) leaves the value alone
  }
  if (!EnsureStarted()) return;
  if (playPending_) {
    playPending_ = false;
    if (!FireOwn(kOnPlay, onPlay_, "OnPlay")) return;
  }
  GotoFull(curLoop_ * duration_ + curPos_ + dt, true);
}

double Tween::SequenceLength() const {
  double loops = loops_ < 0 ? 1 : std::max(loops_, 1);
  return delay_ + duration_ * loops;
}

void Tween::DriveInSequence(double local, bool fire) {
  if (!active_ || CheckTargetGone()) return;
  double p = local - delay_;
  if (p < 0 || (!fire && p <= 0)) {
    // Before its slot: a tween that already ran goes back to its start.
    if (started_ && (curLoop_ > 0 || curPos_ > 0 || complete_)) GotoFull(0, false);
    return;
  }
  if (!EnsureStarted()) return;
  GotoFull(p, fire);
}

void Tween::GotoFull(double to, bool fire, bool forceComplete) {
  // Every caller keeps this tween alive: the public entry points hold a reference, a step runs
  // from the system's list, and a nested tween is held by its sequence's items.
  if (!active_) return;
  const double d = duration_;
  // Most steps: one loop, moving on and short of its end. What the general walk below would do
  // for them, without working out loops.
  if (loops_ == 1 && fire && !forceComplete && curLoop_ == 0 && to > 0 && to >= curPos_ && to + kEps < d) {
    RenderSegment(0, curPos_, to);
    if (!active_) return;
    curPos_ = to;
    FireOwn(kOnUpdate, onUpdate_, "OnUpdate");
    return;
  }
  bool endless = loops_ < 0;
  int count = endless ? 0 : std::max(loops_, 1);
  if (endless && d <= kEps) {
    // An endless loop of nothing would spin forever: it plays once.
    endless = false;
    count = 1;
  }
  if (!std::isfinite(to)) to = forceComplete ? 0 : std::max(0.0, d * count);
  int toLoop = 0;
  double toPos = 0;
  bool completes = false;
  if (forceComplete) {
    if (complete_) return;
    toLoop = endless ? curLoop_ : count - 1;
    toPos = d;
    completes = true;
  } else if (to <= 0 && !fire) {
    toLoop = 0;
    toPos = 0;
  } else if (!endless && to + kEps >= d * count) {
    if (complete_) return;  // already at the end
    toLoop = count - 1;
    toPos = d;
    completes = true;
  } else {
    to = std::max(0.0, to);
    double k = std::floor((to + kEps) / d);
    if (!endless) k = std::min(k, static_cast<double>(count - 1));
    k = std::min(k, 1e9);
    toLoop = static_cast<int>(k);
    toPos = std::clamp(to - k * d, 0.0, d);
  }

  const bool forward = toLoop > curLoop_ || (toLoop == curLoop_ && toPos >= curPos_);
  if (forward) {
    while (curLoop_ < toLoop) {
      RenderSegment(curLoop_, curPos_, d);
      if (!active_) return;
      ++curLoop_;
      curPos_ = 0;
      if (fire && !FireOwn(kOnStepComplete, onStepComplete_, "OnStepComplete")) return;
      BeginLoop(curLoop_);
      if (!active_) return;
    }
    RenderSegment(curLoop_, curPos_, toPos);
    if (!active_) return;
  } else {
    complete_ = false;
    while (curLoop_ > toLoop) {
      RenderSegment(curLoop_, curPos_, 0);
      if (!active_) return;
      --curLoop_;
      curPos_ = d;
    }
    RenderSegment(curLoop_, curPos_, toPos);
    if (!active_) return;
  }
  curPos_ = toPos;
  if (fire && !FireOwn(kOnUpdate, onUpdate_, "OnUpdate")) return;
  if (completes) {
    complete_ = true;
    if (fire) {
      if (!FireOwn(kOnStepComplete, onStepComplete_, "OnStepComplete")) return;
      if (!FireOwn(kOnComplete, onComplete_, "OnComplete")) return;
    }
    if (autoKill_ && !nested_) DoKill(false);
  }
}

}  // namespace platform
