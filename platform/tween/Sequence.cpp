#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace platform {
namespace {
double Seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

Sequence::Sequence() { SetEase(Ease::Linear); }

bool Sequence::CanChange(const char* what) const {
  if (!active()) return false;
  if (started()) {
    Log::Warning(std::string("sequence: ") + what + " after the sequence started is ignored");
    return false;
  }
  return true;
}

bool Sequence::CanNest(const std::shared_ptr<Tween>& t) const {
  if (!t || !t->active()) {
    Log::Warning("sequence: a missing or dead tween cannot be added");
    return false;
  }
  if (t->nested() || t->started()) {
    Log::Warning("sequence: a tween already started or in a sequence cannot be added");
    return false;
  }
  if (t.get() == this) return false;
  bool cycle = false;
  t->ForEachNested([&](Tween& n) { cycle = cycle || &n == this; });
  if (cycle) {
    Log::Warning("sequence: a sequence cannot contain itself");
    return false;
  }
  return true;
}

void Sequence::Nest(double at, const std::shared_ptr<Tween>& t) {
  if (t->loops() < 0) {
    Log::Warning("sequence: an endless tween plays once inside a sequence");
    t->loops_ = 1;
  }
  t->nested_ = true;
  ++sLifeChanges_;  // it leaves the system's list
  Item item;
  item.at = at;
  item.length = t->SequenceLength();
  item.tween = t;
  items_.push_back(std::move(item));
  lastStart_ = at;
  duration_ = std::max(duration_, at + items_.back().length);
}

void Sequence::Shift(double by) {
  for (auto& it : items_) it.at += by;
  lastStart_ += by;
  duration_ += by;
}

bool Sequence::Append(const std::shared_ptr<Tween>& t) {
  if (!CanChange("Append") || !CanNest(t)) return false;
  Nest(duration_, t);
  return true;
}

bool Sequence::Prepend(const std::shared_ptr<Tween>& t) {
  if (!CanChange("Prepend") || !CanNest(t)) return false;
  Shift(t->SequenceLength());
  Nest(0, t);
  // Keep the timeline in start order for the tie rule (same moment, added first runs first).
  std::rotate(items_.begin(), items_.end() - 1, items_.end());
  return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& t) {
  if (!CanChange("Join") || !CanNest(t)) return false;
  Nest(lastStart_, t);
  return true;
}

bool Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& t) {
  if (!CanChange("Insert") || !CanNest(t)) return false;
  Nest(Seconds(atSeconds), t);
  return true;
}

bool Sequence::AppendInterval(float seconds) {
  if (!CanChange("AppendInterval")) return false;
  duration_ += Seconds(seconds);
  return true;
}

bool Sequence::PrependInterval(float seconds) {
  if (!CanChange("PrependInterval")) return false;
  Shift(Seconds(seconds));
  return true;
}

bool Sequence::AppendCallback(Callback cb) {
  if (!CanChange("AppendCallback")) return false;
  AddCallback(duration_, std::move(cb));
  return true;
}

bool Sequence::PrependCallback(Callback cb) {
  if (!CanChange("PrependCallback")) return false;
  Item item;
  item.callback = cb ? std::move(cb) : Callback([] {});
  items_.insert(items_.begin(), std::move(item));
  return true;
}

bool Sequence::InsertCallback(float atSeconds, Callback cb) {
  if (!CanChange("InsertCallback")) return false;
  AddCallback(Seconds(atSeconds), std::move(cb));
  return true;
}

void Sequence::AddCallback(double at, Callback cb) {
  Item item;
  item.at = at;
  item.callback = cb ? std::move(cb) : Callback([] {});
  duration_ = std::max(duration_, item.at);
  items_.push_back(std::move(item));
}

void Sequence::ForEachNested(const std::function<void(Tween&)>& fn) {
  for (auto& it : items_)
    if (it.tween) {
      fn(*it.tween);
      it.tween->ForEachNested(fn);
    }
}

double Sequence::Internal(int loop, double pos) const {
  if (duration_ <= 0) return 0;
  const bool backwards = loopType() == LoopType::Yoyo && loop % 2 == 1;
  // Kept in doubles when there is no ease, so slots line up exactly with the steps.
  if (linearEase()) return std::clamp(backwards ? duration_ - pos : pos, 0.0, duration_);
  float t = static_cast<float>(pos / duration_);
  if (backwards) t = 1 - t;
  return std::clamp(static_cast<double>(Eased(t)) * duration_, 0.0, duration_);
}

void Sequence::RenderSegment(int loop, double from, double to) {
  if (CheckTargetGone()) return;
  double fi = Internal(loop, from), ti = Internal(loop, to);
  if (ti >= fi)
    DriveForward(fi, ti);
  else
    DriveBackward(fi, ti);
}

double Sequence::NextMarkForward(double after, double to) const {
  double next = to;
  for (const Item& it : items_) {
    if (it.at > after && it.at < next) next = it.at;
    const double end = it.at + it.length;
    if (it.tween && end > after && end < next) next = end;
  }
  return next;
}

double Sequence::NextMarkBackward(double after, double to) const {
  double next = to;
  for (const Item& it : items_) {
    if (!it.tween) continue;
    const double end = it.at + it.length;
    if (it.at < after && it.at > next) next = it.at;
    if (end < after && end > next) next = end;
  }
  return next;
}

void Sequence::DriveForward(double from, double to) {
  // Stop at every start and end inside the step, so that what happens earlier on the timeline
  // runs first even when one step spans several items. The marks are found one at a time (the
  // items do not change once the sequence runs), so a step allocates nothing.
  double lower = from;
  bool inclusive = fresh_;
  fresh_ = false;
  for (;;) {
    const double mark = NextMarkForward(lower, to);
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!active()) return;
      Item& it = items_[i];
      if (it.callback) {
        bool due = it.at <= mark && (it.at > lower || (inclusive && it.at == lower));
        if (due && !Fire(it.callback, "sequence callback")) return;
      } else if (mark >= it.at && (inclusive || it.at + it.length >= from) && it.tween->active()) {
        // An item that ended before this step began was driven to its end by an earlier step.
        // The slot is tested first: items outside it are skipped without reading their tween.
        it.tween->DriveInSequence(std::min(mark - it.at, it.length), true);
      }
    }
    if (!(mark < to)) return;  // `to` was the last mark (a NaN ends here too)
    lower = mark;
    inclusive = false;
  }
}

void Sequence::DriveBackward(double from, double to) {
  double upper = from;
  for (;;) {
    const double mark = NextMarkBackward(upper, to);
    for (size_t i = items_.size(); i-- > 0;) {
      if (!active()) return;
      Item& it = items_[i];
      if (it.tween && it.tween->active() && it.tween->started())
        it.tween->DriveInSequence(std::min(mark - it.at, it.length), false);
    }
    if (!(mark > to)) break;
    upper = mark;
  }
  if (to <= 0) fresh_ = true;
}

void Sequence::BeginLoop(int /*loop*/) {
  fresh_ = true;
  if (loopType() == LoopType::Yoyo) return;
  // Restart (and incremental, which a sequence treats as restart): every
  // tween that ran goes back to its start, last first.
  for (size_t i = items_.size(); i-- > 0;) {
    if (!active()) return;
    Item& it = items_[i];
    if (it.tween && it.tween->active() && it.tween->started()) it.tween->DriveInSequence(-1, false);
  }
}

void Sequence::OnKilled(bool silent) {
  for (auto& it : items_)
    if (it.tween) it.tween->DoKill(silent);
}

}  // namespace platform
