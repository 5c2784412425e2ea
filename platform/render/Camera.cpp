/*
 * Maps between world units and logical screen pixels, and keeps the list of enabled cameras from
 * which main picks. OnEnable and OnDisable maintain that list. Both conversions share viewCenter
 * and pixelsPerUnit, so they stay inverse to each other and both include the shake offset.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  // The list follows the order of enabling, so re-enabling a camera moves it to the back.
  for (Camera* c : Cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

float Camera::aspect() const {
  return static_cast<float>(Renderer::kLogicalWidth) / static_cast<float>(Renderer::kLogicalHeight);
}

Vec2 Camera::viewCenter() const { return transform().position().xy() + shakeOffset_; }

Vec2 Camera::viewSize() const { return {orthographicSize * 2 * aspect(), orthographicSize * 2}; }

float Camera::pixelsPerUnit() const {
  // On a screen 960 high, size 5 gives 960 / 10 = 96 pixels per unit. The floor avoids dividing by
  // zero when the size is 0.
  return static_cast<float>(Renderer::kLogicalHeight) / std::max(1e-4f, orthographicSize * 2);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  float ppu = pixelsPerUnit();
  Vec2 c = viewCenter();
  return {c.x + (screen.x - Renderer::kLogicalWidth * 0.5f) / ppu, c.y + (screen.y - Renderer::kLogicalHeight * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  float ppu = pixelsPerUnit();
  Vec2 c = viewCenter();
  return {(world.x - c.x) * ppu + Renderer::kLogicalWidth * 0.5f, (world.y - c.y) * ppu + Renderer::kLogicalHeight * 0.5f};
}

}  // namespace platform
