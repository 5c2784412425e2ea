#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace platform {

struct RoutineRunner::State {
  uint64_t id = 0;
  Routine::Handle root;
  std::coroutine_handle<> resumePoint;  // root or an awaited child
  RoutineWait wait;
  int64_t suspendFrame = 0;
  Ref<Object> owner;
  const Object* ownerRaw = nullptr;
  bool hasOwner = false;
  bool stopped = false;
  bool running = false;
  bool woken = false;  // for Kind::Manual
  // The root has run to its end. Only a resume of this routine can end it (an awaited child hands
  // back to its parent inside that resume), so the flag is taken after each one and the per-frame
  // passes need not read the coroutine frame.
  bool finished = false;
  // The owner is a behaviour of the scene that runs this runner: it can only die by that scene's
  // destroy, which tells the runner (NoteOwnerDeaths), so a sweep reads its owner only after one.
  bool tracked = false;
  size_t slot = 0;  // its place in states_ and hot_
};

namespace {
thread_local RoutineRunner* t_runner = nullptr;
thread_local RoutineRunner::State* t_state = nullptr;
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown error");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void detail::SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait) {
  if (!t_runner || !t_state) {
    // Awaited outside a running routine: nothing will resume it, so go on at once.
    Log::Error("a routine wait was used outside a started routine; continuing at once");
    h.resume();
    return;
  }
  t_runner->Suspend(h, std::move(wait));
}

RoutineRunner* RoutineRunner::Current() { return t_runner; }

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::GameTime;
  w.until = seconds;  // made absolute by Suspend
  detail::SuspendCurrent(h, std::move(w));
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealTime;
  w.until = seconds;
  detail::SuspendCurrent(h, std::move(w));
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  detail::SuspendCurrent(h, std::move(w));
}
void WaitFrames::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  w.frames = frames;
  detail::SuspendCurrent(h, std::move(w));
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::FixedStep;
  detail::SuspendCurrent(h, std::move(w));
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = predicate;
  detail::SuspendCurrent(h, std::move(w));
}
void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::While;
  w.predicate = predicate;
  detail::SuspendCurrent(h, std::move(w));
}

RoutineRunner::RoutineRunner(const Scene* scene) : scene_(scene) {}

RoutineRunner::~RoutineRunner() {
  // A frame's destructor may stop (or even start) other routines: take the
  // list out first and keep Sweep from reshaping it meanwhile.
  sweeping_ = true;
  while (!states_.empty()) {
    auto states = std::move(states_);
    states_.clear();
    hot_.clear();
    owned_.clear();
    untracked_ = 0;
    for (auto& s : states) {
      auto root = s->root;
      s->root = {};
      if (root) root.destroy();
    }
  }
}

RoutineHandle RoutineRunner::Start(Routine routine, Ref<Object> owner) {
  if (!routine.valid()) return {};
  auto st = std::make_unique<State>();
  st->id = nextId_++;
  st->root = routine.release();
  st->resumePoint = st->root;
  st->hasOwner = static_cast<bool>(owner);
  st->ownerRaw = owner.get();
  st->owner = std::move(owner);
  st->tracked = st->hasOwner && scene_ && scene_->HoldsComponent(st->ownerRaw);
  st->suspendFrame = frame_;
  st->slot = states_.size();
  State* raw = st.get();
  hot_.push_back({raw->id, raw->hasOwner ? raw->ownerRaw : nullptr, 0, 0, raw->wait.kind});
  states_.push_back(std::move(st));
  if (raw->hasOwner) ++owned_[raw->ownerRaw];
  if (raw->hasOwner && !raw->tracked) ++untracked_;
  RoutineHandle handle{raw->id};
  Resume(*raw, raw->root);
  // Nothing can have swept it while it ran; only a routine that is over already needs a sweep now.
  if (!raw->stopped && !raw->finished) return handle;
  Sweep();
  return {};
}

void RoutineRunner::Suspend(std::coroutine_handle<> h, RoutineWait wait) {
  State& s = *t_state;
  if (wait.kind == RoutineWait::Kind::GameTime) wait.until += gameTime_;
  if (wait.kind == RoutineWait::Kind::RealTime) wait.until += realTime_;
  if (wait.kind == RoutineWait::Kind::Frames) wait.frames += frame_;
  Hot& hot = hot_[s.slot];
  hot.kind = wait.kind;
  hot.until = wait.until;
  hot.frames = wait.frames;
  s.wait = std::move(wait);
  s.resumePoint = h;
  s.suspendFrame = frame_;
  s.woken = false;
}

uint64_t RoutineRunner::CurrentManualToken() { return t_state ? t_state->id : 0; }

void RoutineRunner::Wake(uint64_t token) {
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].id == token && hot_[i].kind == RoutineWait::Kind::Manual) states_[i]->woken = true;
}

void RoutineRunner::Stop(RoutineHandle h) {
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].id == h.id) states_[i]->stopped = mayEnd_ = true;
  Sweep();
}

void RoutineRunner::StopAllOf(const Object* owner) {
  // Every deactivation asks this for each of its behaviours; most own no routine.
  if (!owner || !owned_.contains(owner)) return;
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].owner == owner) states_[i]->stopped = mayEnd_ = true;
  Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  if (!h) return false;
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].id == h.id) return !states_[i]->stopped && !states_[i]->finished;
  return false;
}

void RoutineRunner::SetClock(double gameTime, double realTime, int64_t frame) {
  gameTime_ = gameTime;
  realTime_ = realTime;
  frame_ = frame;
}

bool RoutineRunner::Ready(State& s, bool fixedPhase) const {
  if (s.stopped || s.running || s.finished) return false;
  if (s.hasOwner && !s.owner) return false;
  using K = RoutineWait::Kind;
  if (fixedPhase) return s.wait.kind == K::FixedStep;
  if (s.wait.kind == K::FixedStep || s.wait.kind == K::Manual) return s.wait.kind == K::Manual && s.woken;
  // A wait never ends in the frame that began it.
  if (s.suspendFrame >= frame_) return false;
  switch (s.wait.kind) {
    case K::NextFrame:
      return true;
    case K::GameTime:
      return gameTime_ >= s.wait.until;
    case K::RealTime:
      return realTime_ >= s.wait.until;
    case K::Frames:
      return frame_ >= s.wait.frames;
    case K::Until:
      return s.wait.predicate && s.wait.predicate();
    case K::While:
      return !s.wait.predicate || !s.wait.predicate();
    default:
      return false;
  }
}

bool RoutineRunner::NotDue(const Hot& h) const {
  using K = RoutineWait::Kind;
  switch (h.kind) {
    case K::GameTime:
      return gameTime_ < h.until;
    case K::RealTime:
      return realTime_ < h.until;
    case K::Frames:
      return frame_ < h.frames;
    default:
      return false;
  }
}

void RoutineRunner::Resume(State& s, std::coroutine_handle<> h) {
  RoutineRunner* prevRunner = t_runner;
  State* prevState = t_state;
  t_runner = this;
  t_state = &s;
  s.running = true;
  h.resume();
  s.running = false;
  s.finished = s.root.done();
  if (s.finished) mayEnd_ = true;
  t_runner = prevRunner;
  t_state = prevState;
}

void RoutineRunner::Tick() {
  ++ticking_;
  // Index loop: routines started while ticking are appended and wait their turn.
  for (size_t i = 0; i < states_.size(); ++i) {
    // A timed wait that is not due is not ready whatever else holds, and its check calls nothing:
    // pass it over on its copy in hot_, without reading the routine or its owner.
    if (NotDue(hot_[i])) continue;
    State* s = states_[i].get();
    bool ready = false;
    try {
      ready = Ready(*s, false);
    } catch (...) {
      Log::Error("a routine's wait condition failed; the routine is stopped");
      s->stopped = mayEnd_ = true;
    }
    if (ready) Resume(*s, s->resumePoint);
  }
  --ticking_;
  Sweep();
}

void RoutineRunner::TickFixed() {
  ++ticking_;
  for (size_t i = 0; i < states_.size(); ++i) {
    // Few routines wait for the fixed step: the others are passed over on their wait alone.
    if (hot_[i].kind != RoutineWait::Kind::FixedStep) continue;
    State* s = states_[i].get();
    if (Ready(*s, true)) Resume(*s, s->resumePoint);
  }
  --ticking_;
  Sweep();
}

void RoutineRunner::Disown(const Object* owner) {
  auto it = owned_.find(owner);
  if (it != owned_.end() && --it->second <= 0) owned_.erase(it);
}

void RoutineRunner::Sweep() {
  // Frames are destroyed only when not running (a routine may stop itself),
  // and the list is not reshaped while a tick walks it.
  if (ticking_ > 0 || sweeping_) return;
  // Nothing stopped or ended, no owner of this scene died, and no owner is watched from outside it:
  // no routine can be over.
  if (!mayEnd_ && !ownerDeaths_ && untracked_ == 0) return;
  sweeping_ = true;
  const bool readTracked = ownerDeaths_;
  mayEnd_ = ownerDeaths_ = false;
  auto over = [readTracked](const State& s) {
    return s.stopped || s.finished || (s.hasOwner && (readTracked || !s.tracked) && !s.owner);
  };
  auto dead = [&over](const std::unique_ptr<State>& s) { return !s->running && over(*s); };
  bool any = false;
  for (auto& s : states_) {
    if (!over(*s)) continue;
    if (s->running) {
      // Goes when it is no longer running: a later sweep must look again.
      mayEnd_ = true;
      ownerDeaths_ = ownerDeaths_ || readTracked;
      continue;
    }
    any = true;
  }
  if (!any) {
    sweeping_ = false;
    return;
  }
  std::vector<std::unique_ptr<State>> keep;
  std::vector<std::unique_ptr<State>> drop;
  keep.reserve(states_.size());
  std::vector<Hot> hot;
  hot.reserve(states_.size());
  for (size_t i = 0; i < states_.size(); ++i) {
    std::unique_ptr<State>& s = states_[i];
    if (dead(s)) {
      drop.push_back(std::move(s));
      continue;
    }
    s->slot = keep.size();
    hot.push_back(hot_[i]);
    keep.push_back(std::move(s));
  }
  states_ = std::move(keep);
  hot_ = std::move(hot);
  for (auto& s : drop)
    if (s->hasOwner) {
      Disown(s->ownerRaw);
      if (!s->tracked) --untracked_;
    }
  // Destroying a frame runs destructors that may start or stop routines.
  for (auto& s : drop) {
    auto root = s->root;
    s->root = {};
    if (root) root.destroy();
  }
  sweeping_ = false;
}

}  // namespace platform
