/*
 * Decides between UI rectangle and transform in two places, GetPosition and the SetPosition that
 * takes a Vec3. The other methods are built on these two, except GetPositionZ, which goes straight
 * to the transform. Setters for one or two axes read the remaining ones back and then write the
 * full vector.
 */
#include "helpers/zell/nodes/Node_Position.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Zell {

using platform::Vec2;
using platform::Vec3;

Vec3 Node_Position::GetPosition(Node* node) {
  if (!detail::NodePresent(node, "Node_Position::GetPosition")) return {};
  if (auto* rect = node->GetComponents().uiRect.get()) {
    Vec2 a = rect->anchoredPosition();
    // z is a fixed 0 here, while GetPositionZ returns the transform's own z, so the two can differ
    // for a node with a UI rectangle.
    return {a.x, a.y, 0};
  }
  return node->transform().localPosition();
}

float Node_Position::GetPositionX(Node* node) { return GetPosition(node).x; }
float Node_Position::GetPositionY(Node* node) { return GetPosition(node).y; }

float Node_Position::GetPositionZ(Node* node) {
  if (!detail::NodePresent(node, "Node_Position::GetPositionZ")) return 0;
  return node->transform().localPosition().z;
}

void Node_Position::SetPosition(Node* node, Vec3 position) {
  if (!detail::NodePresent(node, "Node_Position::SetPosition")) return;
  if (auto* rect = node->GetComponents().uiRect.get())
    rect->setAnchoredPosition(position.xy());
  else
    node->transform().setLocalPosition(position);
}

void Node_Position::SetPosition(Node* node, double x, double y, double z) {
  SetPosition(node, Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

// z is fetched with GetPositionZ and sent along: a plain node at (1, 2, 5) given (3, 4) ends at
// (3, 4, 5). For a refused node the fetched z is 0, but the inner call returns before writing it.
void Node_Position::SetPosition(Node* node, Vec2 position) {
  SetPosition(node, Vec3{position.x, position.y, GetPositionZ(node)});
}

void Node_Position::SetPosition(Node* node, double x, double y) {
  SetPosition(node, Vec2{static_cast<float>(x), static_cast<float>(y)});
}

void Node_Position::SetPositionX(Node* node, double x) {
  SetPosition(node, Vec2{static_cast<float>(x), GetPositionY(node)});
}

void Node_Position::SetPositionY(Node* node, double y) {
  SetPosition(node, Vec2{GetPositionX(node), static_cast<float>(y)});
}

void Node_Position::SetPositionZ(Node* node, double z) {
  SetPosition(node, Vec3{GetPositionX(node), GetPositionY(node), static_cast<float>(z)});
}

}  // namespace Zell
