/*
 * Builds a sequence's timeline through chained calls on a handle. Each builder locks the handle,
 * forwards to the Sequence if there is one and returns the same handle. The Sequence's true or
 * false is dropped, so a refused item leaves the timeline as it was and the chain goes on.
 */
#pragma once
#include <memory>

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRef.h"

namespace platform {

// A handle on a sequence: the tween settings plus the timeline builders.
class SequenceRef : public TweenHandle<SequenceRef> {
 public:
  SequenceRef() = default;
  explicit SequenceRef(const std::shared_ptr<Sequence>& s) : TweenHandle(s) {}

  operator TweenRef() const { return TweenRef(lock()); }

  SequenceRef& Append(const TweenRef& t) {
    if (auto s = seq()) s->Append(t.lock());
    return *this;
  }
  SequenceRef& Prepend(const TweenRef& t) {
    if (auto s = seq()) s->Prepend(t.lock());
    return *this;
  }
  // Starts with the tween nested last, a prepended one included: after appending tweens of 2 s and
  // 1 s, a join starts at 2 s.
  SequenceRef& Join(const TweenRef& t) {
    if (auto s = seq()) s->Join(t.lock());
    return *this;
  }
  SequenceRef& Insert(float atSeconds, const TweenRef& t) {
    if (auto s = seq()) s->Insert(atSeconds, t.lock());
    return *this;
  }
  SequenceRef& AppendInterval(float seconds) {
    if (auto s = seq()) s->AppendInterval(seconds);
    return *this;
  }
  SequenceRef& PrependInterval(float seconds) {
    if (auto s = seq()) s->PrependInterval(seconds);
    return *this;
  }
  SequenceRef& AppendCallback(Tween::Callback cb) {
    if (auto s = seq()) s->AppendCallback(std::move(cb));
    return *this;
  }
  SequenceRef& PrependCallback(Tween::Callback cb) {
    if (auto s = seq()) s->PrependCallback(std::move(cb));
    return *this;
  }
  SequenceRef& InsertCallback(float atSeconds, Tween::Callback cb) {
    if (auto s = seq()) s->InsertCallback(atSeconds, std::move(cb));
    return *this;
  }

 private:
  // The cast is unchecked, so the constructor above must keep taking nothing but a Sequence.
  std::shared_ptr<Sequence> seq() const { return std::static_pointer_cast<Sequence>(lock()); }
};

}  // namespace platform
