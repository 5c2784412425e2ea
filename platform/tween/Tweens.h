#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/tween/SequenceRef.h"
#include "platform/tween/TweenRef.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweener.h"

namespace platform {

class Transform;

// Entry points of the tween library. A tween made here starts on the next
// step of the player loop, not inside the call.
//   Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).SetEase(Ease::OutBack);
class Tweens {
 public:
  template <TweenValue V>
  static TweenRef To(std::type_identity_t<std::function<V()>> getter,
                     std::type_identity_t<std::function<void(V)>> setter, V end, float duration) {
    return TweenRef(Make<V>(std::move(getter), std::move(setter), end, duration, nullptr));
  }
  // With a target: killed by Kill(target), and silently once it is destroyed.
  template <TweenValue V>
  static TweenRef To(Object* target, std::type_identity_t<std::function<V()>> getter,
                     std::type_identity_t<std::function<void(V)>> setter, V end, float duration) {
    return TweenRef(Make<V>(std::move(getter), std::move(setter), end, duration, target));
  }

  static SequenceRef Sequence();
  // Calls `fn` after `seconds`; a tween, so Kill and ids apply.
  static TweenRef DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

  // Each returns how many tweens it affected.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  // The tweens of the transform's object (its shortcut tweens).
  static int Kill(const Transform& transform, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int Complete(std::string_view id);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static bool IsTweening(const Object* target, bool onlyPlaying = false);
  static bool IsTweening(std::string_view id, bool onlyPlaying = false);
  // Live top-level tweens of the running engine.
  static size_t ActiveCount();

  static void SetDefaultEase(Ease ease) { Easing::SetDefault(ease); }
  static Ease DefaultEase() { return Easing::Default(); }

  // Builds a value tween and hands it to the running engine's system; null
  // (with a log) when no engine runs. For shortcut builders.
  template <TweenValue V>
  static std::shared_ptr<Tweener<V>> Make(std::function<V()> getter, std::function<void(V)> setter, V end,
                                          float duration, Object* target) {
    TweenSystem* sys = TweenSystem::Get();
    if (!sys) {
      Log::Error("tween: no engine is running; the tween is dropped");
      return nullptr;
    }
    auto t = std::make_shared<Tweener<V>>(std::move(getter), std::move(setter), end, duration);
    if (target) t->SetTarget(target);
    sys->Add(t);
    return t;
  }

 private:
  static int ForTarget(const Object* target, const std::function<void(Tween&)>& act);
  static int ForMatching(const std::function<bool(const Tween&)>& match,
                         const std::function<void(Tween&)>& act);
};

}  // namespace platform
