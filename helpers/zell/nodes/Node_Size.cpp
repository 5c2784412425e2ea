/*
 * Measures and resizes a node through its sprite renderer and UI rectangle. Reading stops at the
 * first of the two that exists, sprite before rectangle, while the setters write to both. On a
 * node that has both, the getters therefore report the sprite alone.
 */
#include "helpers/zell/nodes/Node_Size.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "helpers/zell/nodes/Node_Scale.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace Zell {

using platform::Vec2;

Vec2 Node_Size::GetSize(Node* node) {
  if (!detail::NodePresent(node, "Node_Size::GetSize")) return {};
  const Components& c = node->GetComponents();
  if (auto* sprite = c.spriteRenderer.get()) return sprite->size();
  if (auto* rect = c.uiRect.get()) {
    platform::Rect r = rect->rect();
    return {r.width, r.height};
  }
  return {};
}

float Node_Size::GetWidth(Node* node) { return GetSize(node).x; }
float Node_Size::GetHeight(Node* node) { return GetSize(node).y; }
float Node_Size::GetWidthScaled(Node* node) { return GetWidth(node) * Node_Scale::GetScale(node); }
// Uses GetScale, the x scale, like the width: a 4 by 2 node with x scale 1.5 gives 6 by 3,
// whatever its y scale is.
float Node_Size::GetHeightScaled(Node* node) { return GetHeight(node) * Node_Scale::GetScale(node); }

// Works in two steps, each keeping the other dimension as it then stands: a 2 by 1 sprite set to
// (4, 3) becomes 4 by 1, then 4 by 3.
void Node_Size::SetSize(Node* node, double width, double height) {
  SetWidth(node, width);
  SetHeight(node, height);
}

void Node_Size::SetWidth(Node* node, double width) {
  if (!detail::NodePresent(node, "Node_Size::SetWidth")) return;
  const Components& c = node->GetComponents();
  const float w = static_cast<float>(width);
  if (auto* sprite = c.spriteRenderer.get()) sprite->setSize({w, sprite->size().y});
  if (auto* rect = c.uiRect.get()) rect->setSizeDelta({w, rect->rect().height});
}

void Node_Size::SetHeight(Node* node, double height) {
  if (!detail::NodePresent(node, "Node_Size::SetHeight")) return;
  const Components& c = node->GetComponents();
  const float h = static_cast<float>(height);
  if (auto* sprite = c.spriteRenderer.get()) sprite->setSize({sprite->size().x, h});
  if (auto* rect = c.uiRect.get()) rect->setSizeDelta({rect->rect().width, h});
}

}  // namespace Zell
