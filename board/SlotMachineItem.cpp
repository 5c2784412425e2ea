/*
 * Scrolls one reel's symbol images downward and brings a chosen one to rest at the centre.
 * StartMachine sets the speed after a delay, Update moves the strip for as long as the manager's
 * isRun holds, and StopMachine picks the highest symbol to be followed down to y 0. The Update
 * after a landing restacks the other symbols beneath the landed one, so the next run starts from
 * an ordered strip. Symbol images come from the manager's ImgList.
 */
#include "board/SlotMachineItem.h"

#include "board/SlotMachineManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timer/Timer.h"

namespace Plonq {
namespace {

// A random symbol of the machine's list; empty when it has none.
std::string RandomSymbol() {
  SlotMachineManager* m = SlotMachineManager::ins;
  if (!m || m->ImgList.empty()) return {};
  return m->ImgList[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(m->ImgList.size())))];
}

std::string Symbol(int index) {
  SlotMachineManager* m = SlotMachineManager::ins;
  if (!m || index < 0 || static_cast<size_t>(index) >= m->ImgList.size()) return {};
  return m->ImgList[static_cast<size_t>(index)];
}

bool MachineRunning() { return SlotMachineManager::ins && SlotMachineManager::ins->isRun; }

}  // namespace

void SlotMachineItem::Awake() {
  sprites.clear();
  for (platform::Transform* child : transform().children())
    if (auto* sr = child->gameObject().GetComponent<platform::SpriteRenderer>()) sprites.emplace_back(sr);
  // Child order must run from the bottom of the strip to the top: recycling starts at child 0 and
  // stacks above the last one.
  if (!sprites.empty()) lastSprite = sprites.back();
  UpdateVisibility();
}

void SlotMachineItem::OnDestroy() {
  if (start_) start_->Cancel();
  start_.reset();
}

void SlotMachineItem::StartMachine(float speed, float delay, int index) {
  if (start_) start_->Cancel();
  landing_ = false;
  start_ = platform::Timer::Register(
      delay,
      [this, speed, index] {
        imgIndex = index;
        currentSpeed = speed;
        fixedSpeed = speed;
      },
      this);
}

void SlotMachineItem::StopMachine(int index) {
  // A negative index keeps the target StartMachine set, as the manager's normal stop does with -1;
  // its Cancel passes new targets.
  if (index >= 0) imgIndex = index;
  // Already stopped.
  if (currentSpeed < fixedSpeed) return;
  platform::SpriteRenderer* top = nullptr;
  for (auto& ref : sprites) {
    platform::SpriteRenderer* sr = ref.get();
    if (sr && (!top || sr->transform().localPosition().y > top->transform().localPosition().y)) top = sr;
  }
  if (!top) return;
  lastSpriteTemp = top;
  const std::string look = Symbol(imgIndex);
  if (!look.empty()) top->setSprite(look);
  landing_ = true;
}

void SlotMachineItem::Update() {
  // Comes before the run check, so a pending layout is still done when isRun has turned false
  // since the landing.
  if (layoutPending_) LayOutAfterLanding();
  if (!MachineRunning()) return;
  Move();
  UpdateVisibility();
}

void SlotMachineItem::Move() {
  if (currentSpeed == 0 || sprites.empty()) return;
  for (auto& ref : sprites) {
    if (platform::SpriteRenderer* sr = ref.get()) {
      platform::Vec3 p = sr->transform().localPosition();
      p.y -= currentSpeed;
      sr->transform().setLocalPosition(p);
    }
  }
  if (indexResetPos < 0 || static_cast<size_t>(indexResetPos) >= sprites.size()) indexResetPos = 0;
  platform::SpriteRenderer* next = sprites[static_cast<size_t>(indexResetPos)].get();
  platform::SpriteRenderer* top = lastSprite.get();
  if (next && next->transform().localPosition().y < -kSpace) {
    const platform::Vec3 above = top ? top->transform().localPosition() : platform::Vec3{};
    next->transform().setLocalPosition({above.x, above.y + kSpace, above.z});
    lastSprite = next;
    // The landing symbol keeps the look it was given.
    if (next != lastSpriteTemp.get() || !landing_) {
      const std::string look = RandomSymbol();
      if (!look.empty()) next->setSprite(look);
    }
    // At most one symbol is recycled per frame, which keeps up as long as the speed stays below
    // kSpace.
    indexResetPos = (indexResetPos + 1) % static_cast<int>(sprites.size());
  }
  if (landing_) {
    platform::SpriteRenderer* target = lastSpriteTemp.get();
    // A step can overshoot the centre, so the symbol is snapped back: at speed 30 it goes from 12
    // to -18 and is then set to 0.
    if (!target || target->transform().localPosition().y <= 0) {
      currentSpeed = 0;
      landing_ = false;
      if (target) target->transform().setLocalPosition({0, 0, 0});
      layoutPending_ = true;
    }
  }
}

void SlotMachineItem::LayOutAfterLanding() {
  layoutPending_ = false;
  platform::SpriteRenderer* landed = lastSpriteTemp.get();
  for (size_t i = 0; i < sprites.size(); ++i) {
    platform::SpriteRenderer* sr = sprites[i].get();
    if (!sr || sr == landed) continue;
    // With three children and child 2 landed, child 0 goes to -191 and child 1 to -382.
    sr->transform().setLocalPosition({0, -kSpace * static_cast<float>(i + 1), 0});
  }
  // The landed symbol is now the highest: the next run recycles the others above it.
  if (landed) lastSprite = landed;
  UpdateVisibility();
}

void SlotMachineItem::UpdateVisibility() {
  for (auto& ref : sprites)
    if (platform::SpriteRenderer* sr = ref.get()) {
      const float y = sr->transform().localPosition().y;
      sr->setEnabled(y > -visibleRange && y < visibleRange);
    }
}

}  // namespace Plonq
