/*
 * Offers three angles over a transform that takes a single rotation value. GetRotation puts that
 * value in z, and the SetRotation that takes a Vec3 passes z alone to the transform. The other
 * getters and setters go through those two, so the mapping lives in one pair of methods.
 */
#include "helpers/zell/nodes/Node_Rotation.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/Transform.h"

namespace Zell {

platform::Vec3 Node_Rotation::GetRotation(Node* node) {
  if (!detail::NodePresent(node, "Node_Rotation::GetRotation")) return {};
  return {0, 0, node->transform().localRotation()};
}

float Node_Rotation::GetRotationX(Node* node) { return GetRotation(node).x; }
float Node_Rotation::GetRotationY(Node* node) { return GetRotation(node).y; }
float Node_Rotation::GetRotationZ(Node* node) { return GetRotation(node).z; }

void Node_Rotation::SetRotation(Node* node, platform::Vec3 rotation) {
  if (!detail::NodePresent(node, "Node_Rotation::SetRotation")) return;
  node->transform().setLocalRotation(rotation.z);
}

void Node_Rotation::SetRotation(Node* node, double x, double y, double z) {
  SetRotation(node, platform::Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

void Node_Rotation::SetRotation(Node* node, double rotation) { SetRotation(node, 0, 0, rotation); }

// The current z is read and written back: at 30 degrees, a call with 45 builds (45, 0, 30) and
// sets the transform to 30 again. Starting from a zero vector instead would reset the node's
// rotation.
void Node_Rotation::SetRotationX(Node* node, double rotation) {
  platform::Vec3 r = GetRotation(node);
  r.x = static_cast<float>(rotation);
  SetRotation(node, r);
}

void Node_Rotation::SetRotationY(Node* node, double rotation) {
  platform::Vec3 r = GetRotation(node);
  r.y = static_cast<float>(rotation);
  SetRotation(node, r);
}

void Node_Rotation::SetRotationZ(Node* node, double rotation) {
  platform::Vec3 r = GetRotation(node);
  r.z = static_cast<float>(rotation);
  SetRotation(node, r);
}

}  // namespace Zell
