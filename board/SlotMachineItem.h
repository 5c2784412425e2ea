#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class SpriteRenderer;
class Timer;
}  // namespace platform

namespace Plonq {

// One reel of the slot machine: a strip of symbol images (the reel's children) that scrolls down
// while the machine runs, recycles the symbol that leaves at the bottom to the top of the strip, and
// lands on a given symbol at the reel's centre.
class SlotMachineItem : public platform::Behaviour {
 public:
  // Local units between two symbols of the strip; a symbol below -kSpace is recycled to the top.
  static constexpr float kSpace = 191;

  // The image of each child, in child order: the symbol strip.
  std::vector<platform::Ref<platform::SpriteRenderer>> sprites;
  // The symbol highest on the strip.
  platform::Ref<platform::SpriteRenderer> lastSprite;
  // The next symbol to recycle.
  int indexResetPos = 0;
  // Local units per frame.
  float currentSpeed = 0;
  float fixedSpeed = 0;
  // The symbol to land on (an index into the machine's symbol list).
  int imgIndex = 0;
  // Symbols within this many local units of the centre draw; the machine's face covers their overflow.
  float visibleRange = kSpace;
  // The symbol that is landing or has landed.
  platform::Ref<platform::SpriteRenderer> lastSpriteTemp;

  // After `delay` seconds the target becomes `imgIndex` and both speeds become `speed`.
  void StartMachine(float speed, float delay, int imgIndex);
  // Lands the reel on the target; an index of 0 or more replaces the target first.
  void StopMachine(int imgIndex);

  // Idle, running, landing or stopped.
  bool landing() const { return landing_; }
  bool stopped() const { return !landing_ && currentSpeed == 0; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Move();
  // Only symbols that overlap the reel's window draw; the machine's face covers the rest.
  void UpdateVisibility();
  void LayOutAfterLanding();

  std::shared_ptr<platform::Timer> start_;
  bool landing_ = false;
  bool layoutPending_ = false;
};

}  // namespace Plonq
