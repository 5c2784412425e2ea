#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace platform {

TweenSystem* TweenSystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<TweenSystem>() : nullptr;
}

TweenSystem* TweenSystem::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->FindSystem<TweenSystem>()) return s;
  return static_cast<TweenSystem*>(e->AdoptSystem(std::make_unique<TweenSystem>()));
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  (advancing_ ? pending_ : tweens_).push_back(std::move(tween));
}

void TweenSystem::Advance(Engine&) {
  // The list is walked in place, not copied: while advancing, new tweens go to pending_ and
  // nothing leaves the list before the sweep, so every element (a tween killed mid-step too)
  // stays put and alive. A nested call (a callback stepping the engine) leaves the sweep to
  // the outer one for the same reason.
  const bool outer = !advancing_;
  advancing_ = true;
  const double dt = Time::deltaTime();
  const double realDt = Time::unscaledDeltaTime();
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (t->active() && !t->nested()) t->Step(t->ignoresTimeScale() ? realDt : dt);
  }
  if (!outer) return;
  advancing_ = false;
  Sweep();
}

void TweenSystem::Sweep() {
  // Only a kill or a nesting can make a listed tween go.
  const uint64_t changes = Tween::LifeChanges();
  if (changes != sweptAt_) {
    sweptAt_ = changes;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active() || t->nested(); });
  }
  if (pending_.empty()) return;
  for (auto& t : pending_)
    if (t->active() && !t->nested()) tweens_.push_back(std::move(t));
  pending_.clear();
}

size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &pending_})
    for (auto& t : *list)
      if (t->active() && !t->nested()) ++n;
  return n;
}

void TweenSystem::ForEachLive(const std::function<void(Tween&)>& fn) {
  std::vector<std::shared_ptr<Tween>> all;
  for (auto* list : {&tweens_, &pending_})
    for (auto& t : *list) {
      if (!t->active() || t->nested()) continue;
      all.push_back(t);
      t->ForEachNested([&](Tween& n) { all.push_back(n.shared_from_this()); });
    }
  for (auto& t : all)
    if (t->active()) fn(*t);
}

std::vector<std::shared_ptr<Tween>> TweenSystem::CollectLive(const std::function<bool(const Tween&)>& match) {
  std::vector<std::shared_ptr<Tween>> hits;
  for (auto* list : {&tweens_, &pending_})
    for (auto& t : *list) {
      if (!t->active() || t->nested()) continue;
      if (match(*t)) hits.push_back(t);
      t->ForEachNested([&](Tween& n) {
        if (match(n)) hits.push_back(n.shared_from_this());
      });
    }
  return hits;
}

}  // namespace platform
