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

namespace {
// Tweens by their target's address, so a lookup by target does not walk every live tween.
// Never destroyed: a tween may outlive static destruction at exit.
std::unordered_map<const Object*, std::vector<Tween*>>& ByTarget() {
  static auto* index = new std::unordered_map<const Object*, std::vector<Tween*>>();
  return *index;
}
void Unindex(const Object* address, Tween* t) {
  if (!address) return;
  auto& index = ByTarget();
  auto it = index.find(address);
  if (it == index.end()) return;
  std::erase(it->second, t);
  if (it->second.empty()) index.erase(it);
}
}  // namespace

Tween::Tween() : ease_(Easing::Default()) {}
Tween::~Tween() { Unindex(targetAddress_, this); }

std::vector<std::shared_ptr<Tween>> Tween::WithTargetAddress(const Object* o) {
  std::vector<std::shared_ptr<Tween>> out;
  auto& index = ByTarget();
  auto it = index.find(o);
  if (it == index.end()) return out;
  out.reserve(it->second.size());
  for (Tween* t : it->second)
    if (auto p = t->weak_from_this().lock()) out.push_back(std::move(p));
  return out;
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
  curve_ = std::move(curve);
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
  Unindex(targetAddress_, this);
  if (!target) {
    target_.reset();
    targetAddress_ = nullptr;
    hasTarget_ = false;
    return;
  }
  target_ = Ref<Object>(target);
  targetAddress_ = target;
  ByTarget()[target].push_back(this);
  hasTarget_ = true;
  if (!target_) Log::Warning("tween: the target is not a live scene object; the tween will not run");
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

bool Tween::CheckTargetGone() {
  if (hasTarget_ && !target_) {
    DoKill(true);
    return true;
  }
  return false;
}

bool Tween::Guard(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("tween ") + what + " failed: " + e.what() + "; the tween is killed");
    DoKill(false);
  } catch (...) {
    Log::Error(std::string("tween ") + what + " failed; the tween is killed");
    DoKill(false);
  }
  return active_;
}

bool Tween::Fire(const Callback& cb, const char* what) {
  if (!active_ || CheckTargetGone()) return false;
  if (!cb) return true;
  // A copy: the callback may replace itself (or kill this tween) while it runs.
  Callback run = cb;
  return Guard(what, run);
}

void Tween::DoKill(bool silent) {
  if (!active_) return;
  active_ = false;
  playing_ = false;
  if (hasTarget_ && !target_) silent = true;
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

bool Tween::EnsureStarted() {
  if (!active_) return false;
  if (started_) return true;
  if (CheckTargetGone()) return false;
  started_ = true;
  if (!Guard("start", [this] { Startup(); })) return false;
  if (!Fire(onStart_, "OnStart")) return false;
  if (playPending_) {
    playPending_ = false;
    if (!Fire(onPlay_, "OnPlay")) return false;
  }
  return true;
}

void Tween::Step(double dt) {
  if (!active_ || nested_) return;
  if (CheckTargetGone()) return;
  if (!playing_ || complete_) return;
  auto keep = shared_from_this();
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
    if (!Fire(onPlay_, "OnPlay")) return;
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
  if (!active_) return;
  auto keep = shared_from_this();
  const double d = duration_;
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
      if (fire && !Fire(onStepComplete_, "OnStepComplete")) return;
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
  if (fire && !Fire(onUpdate_, "OnUpdate")) return;
  if (completes) {
    complete_ = true;
    if (fire) {
      if (!Fire(onStepComplete_, "OnStepComplete")) return;
      if (!Fire(onComplete_, "OnComplete")) return;
    }
    if (autoKill_ && !nested_) DoKill(false);
  }
}

}  // namespace platform
