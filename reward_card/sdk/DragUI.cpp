/*
 * Moves a widget with the pointer and keeps it within the screen. Start must have measured the
 * widget before clamping takes effect; a drag then records the grip offset at its beginning and
 * applies it on each move, clamping afterwards.
 */
#include "reward_card/sdk/DragUI.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Quenbrook::Sdk::Gift {
namespace {
// The logical screen (screen-space overlay: canvas space is screen pixels).
constexpr platform::Vec2 kScreen{540, 960};
}  // namespace

void DragUI::Start() {
  rt = gameObject().GetComponent<platform::RectTransform>();
  if (!rt) return;
  const platform::Rect r = rt->screenRect();
  const float halfW = r.width / 2, halfH = r.height / 2;
  min_ = {halfW, halfH};
  // A widget larger than the screen would get a maximum below its minimum, which std::clamp does
  // not allow. A width of 600 gives 300 for both, not 300 and 240.
  max_ = {std::max(halfW, kScreen.x - halfW), std::max(halfH, kScreen.y - halfH)};
  bounds_ = true;
}

void DragUI::OnBeginDrag(platform::PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  const platform::Vec3 p = transform().position();
  // Keeping the distance from the pointer stops the widget's position from jumping to the pointer
  // on the first move.
  offset = {p.x - e.position.x, p.y - e.position.y, 0};
}

void DragUI::OnDrag(platform::PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  const platform::Vec3 p = transform().position();
  transform().setPosition({e.position.x + offset.x, e.position.y + offset.y, p.z});
  // Kept on screen: a widget dragged away could never be found again.
  Clamp();
}

void DragUI::OnEndDrag(platform::PointerEventData& /*e*/) {}

void DragUI::Clamp() {
  // Until Start finds a rectangle both limits are zero, and clamping would pin the widget to the
  // origin.
  if (!bounds_) return;
  const platform::Vec3 p = transform().position();
  transform().setPosition({std::clamp(p.x, min_.x, max_.x), std::clamp(p.y, min_.y, max_.y), 0});
}

}  // namespace Quenbrook::Sdk::Gift
