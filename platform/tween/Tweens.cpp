/*
 * Creates sequences and delayed calls in the running engine's TweenSystem and applies group
 * actions to tweens picked by target or id. Creation goes through Get, which makes the system when
 * needed; lookups use Find, so a query or a kill never creates one. Kill and Complete by target go
 * through ForTarget, while id lookups, Pause, Play and IsTweening walk the live tweens through
 * ForMatching.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace platform {

SequenceRef Tweens::Sequence() {
  TweenSystem* sys = TweenSystem::Get();
  if (!sys) {
    Log::Error("tween: no engine is running; the sequence is dropped");
    return {};
  }
  // Qualified because inside this method the plain name means Tweens::Sequence itself.
  auto s = std::make_shared<platform::Sequence>();
  sys->Add(s);
  return SequenceRef(s);
}

TweenRef Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
  // With no getter or setter the tweener writes nothing; it only runs out its duration so that the
  // completion callback fires.
  auto t = Make<float>(nullptr, nullptr, 0.0f, seconds, nullptr);
  if (!t) return {};
  t->SetEase(Ease::Linear);
  t->SetUpdate(ignoreTimeScale);
  t->SetOnComplete(std::move(fn));
  return TweenRef(t);
}

int Tweens::ForMatching(const std::function<bool(const Tween&)>& match,
                        const std::function<void(Tween&)>& act) {
  TweenSystem* sys = TweenSystem::Find();
  if (!sys) return 0;
  int n = 0;
  // Acting may end other matches (a sequence takes its nested tweens along); those are skipped.
  for (auto& t : sys->CollectLive(match))
    if (t->active()) {
      ++n;
      act(*t);
    }
  return n;
}

int Tweens::ForTarget(const Object* target, const std::function<void(Tween&)>& act) {
  // A null target matches nothing, rather than every tween without a target.
  if (!target || !TweenSystem::Find()) return 0;
  int n = 0;
  // Acting may end other matches (a sequence takes its nested tweens along); those are skipped.
  Tween::Hold held;
  Tween::WithTargetAddress(target, held);
  // HasTarget still decides for each held entry, and the active check is made just before acting
  // because an earlier act may have ended this one.
  for (size_t i = 0; i < held.size(); ++i)
    if (Tween& t = held[i]; t.HasTarget(target) && t.active()) {
      ++n;
      act(t);
    }
  return n;
}

int Tweens::Kill(const Object* target, bool complete) {
  return ForTarget(target, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::Kill(std::string_view id, bool complete) {
  return ForMatching([&](const Tween& t) { return t.HasId(id); }, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::Kill(const Transform& transform, bool complete) {
  // The game object is the target looked up, not the transform.
  return Kill(&transform.gameObject(), complete);
}

int Tweens::KillAll(bool complete) {
  TweenSystem* sys = TweenSystem::Find();
  if (!sys) return 0;
  int n = 0;
  // Top-level only: a sequence takes what is inside it along.
  sys->ForEachLive([&](Tween& t) {
    // Nested tweens are not counted either: killing one sequence that holds three tweens returns
    // 1.
    if (t.nested()) return;
    ++n;
    t.Kill(complete);
  });
  return n;
}

int Tweens::Complete(const Object* target) {
  return ForTarget(target, [](Tween& t) { t.Complete(); });
}

int Tweens::Complete(std::string_view id) {
  return ForMatching([&](const Tween& t) { return t.HasId(id); }, [](Tween& t) { t.Complete(); });
}

int Tweens::Pause(const Object* target) {
  if (!target) return 0;
  // Unlike Kill and Complete, this passes over nested tweens: the system steps only the sequence
  // that holds them.
  return ForMatching([&](const Tween& t) { return !t.nested() && t.HasTarget(target); },
                     [](Tween& t) { t.Pause(); });
}

int Tweens::Play(const Object* target) {
  if (!target) return 0;
  return ForMatching([&](const Tween& t) { return !t.nested() && t.HasTarget(target); },
                     [](Tween& t) { t.Play(); });
}

bool Tweens::IsTweening(const Object* target, bool onlyPlaying) {
  if (!target) return false;
  // The empty action leaves the tweens untouched; only the count of matches is used.
  return ForMatching([&](const Tween& t) { return t.HasTarget(target) && (!onlyPlaying || t.playing()); },
                     [](Tween&) {}) > 0;
}

bool Tweens::IsTweening(std::string_view id, bool onlyPlaying) {
  return ForMatching([&](const Tween& t) { return t.HasId(id) && (!onlyPlaying || t.playing()); },
                     [](Tween&) {}) > 0;
}

size_t Tweens::ActiveCount() {
  TweenSystem* sys = TweenSystem::Find();
  return sys ? sys->ActiveCount() : 0;
}

}  // namespace platform
