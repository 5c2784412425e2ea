#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/tween/Tween.h"

namespace platform {

// Steps every live top-level tween in the loop's Advance stage, on game time
// or (for tweens set to ignore the time scale) real time. One per engine,
// created on first use and owned by it.
class TweenSystem final : public EngineSystem {
 public:
  // The running engine's system, created on first use; null without an engine.
  static TweenSystem* Get();
  // The running engine's system if it has one.
  static TweenSystem* Find();

  int order() const override { return 100; }
  void Advance(Engine& engine) override;

  // A new top-level tween. Added while the system steps, it first moves on
  // the next frame.
  void Add(std::shared_ptr<Tween> tween);
  // Live top-level tweens (sequences count once, with what is inside them).
  size_t ActiveCount() const;
  // Calls `fn` for every live tween, top-level and nested; `fn` may kill
  // tweens or create new ones.
  void ForEachLive(const std::function<void(Tween&)>& fn);
  // The live tweens (nested ones included) that `match` accepts. Only the matches are held, so a
  // lookup by target among many tweens costs a walk, not a copy of the whole list.
  std::vector<std::shared_ptr<Tween>> CollectLive(const std::function<bool(const Tween&)>& match);

 private:
  void Sweep();

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> pending_;  // created while stepping
  bool advancing_ = false;
  uint64_t sweptAt_ = ~uint64_t{0};  // Tween::LifeChanges() at the last full sweep
};

}  // namespace platform
