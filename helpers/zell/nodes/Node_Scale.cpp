/*
 * Reads and writes a node's local scale and the flip flags of its sprite renderer. Scale calls go
 * through the guarded helper Scale and the SetScale that takes a Vec3; setters for one axis read
 * the whole scale, change one component and write it back. Flip calls go through the helper
 * Sprite, which logs when there is no renderer to act on.
 */
#include "helpers/zell/nodes/Node_Scale.h"

#include <string>

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace Zell {

using platform::Vec3;

namespace {
// A refused node gives a default Vec3. The setters for one axis then carry on, but SetScale
// refuses the same node again, so that default is not written to a transform.
Vec3 Scale(Node* node) {
  return detail::NodePresent(node, "Node_Scale") ? node->transform().localScale() : Vec3{};
}

// Null stands for both a refused node and a missing renderer, so callers need one test. `what` is
// the name of the calling method, used in the guard and in the warning. The guard has to come
// first, since the warning reads the name of the node's object.
platform::SpriteRenderer* Sprite(Node* node, const char* what) {
  if (!detail::NodePresent(node, what)) return nullptr;
  auto* sprite = node->GetComponents().spriteRenderer.get();
  if (!sprite)
    platform::Log::Warning(std::string("zell: ") + what + " needs a sprite renderer on " +
                           node->gameObject().name());
  return sprite;
}
}  // namespace

float Node_Scale::GetScale(Node* node) { return Scale(node).x; }
float Node_Scale::GetScaleX(Node* node) { return Scale(node).x; }
float Node_Scale::GetScaleY(Node* node) { return Scale(node).y; }
float Node_Scale::GetScaleZ(Node* node) { return Scale(node).z; }

void Node_Scale::SetScale(Node* node, double scale) { SetScale(node, scale, scale, scale); }

void Node_Scale::SetScale(Node* node, double x, double y, double z) {
  SetScale(node, Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

void Node_Scale::SetScale(Node* node, Vec3 scale) {
  if (detail::NodePresent(node, "Node_Scale::SetScale")) node->transform().setLocalScale(scale);
}

// The other axes survive: (2, 3, 1) with scale 5 becomes (5, 3, 1).
void Node_Scale::SetScaleX(Node* node, double scale) {
  Vec3 s = Scale(node);
  s.x = static_cast<float>(scale);
  SetScale(node, s);
}

void Node_Scale::SetScaleY(Node* node, double scale) {
  Vec3 s = Scale(node);
  s.y = static_cast<float>(scale);
  SetScale(node, s);
}

void Node_Scale::SetScaleZ(Node* node, double scale) {
  Vec3 s = Scale(node);
  s.z = static_cast<float>(scale);
  SetScale(node, s);
}

bool Node_Scale::GetFlipX(Node* node) {
  auto* s = Sprite(node, "Node_Scale::GetFlipX");
  return s && s->flipX();
}

bool Node_Scale::GetFlipY(Node* node) {
  auto* s = Sprite(node, "Node_Scale::GetFlipY");
  return s && s->flipY();
}

// The flip is a flag on the renderer, not a negative x scale, so this method leaves the
// transform's scale alone.
void Node_Scale::SetFlipX(Node* node, bool state) {
  if (auto* s = Sprite(node, "Node_Scale::SetFlipX")) s->setFlipX(state);
}

void Node_Scale::SetFlipY(Node* node, bool state) {
  if (auto* s = Sprite(node, "Node_Scale::SetFlipY")) s->setFlipY(state);
}

}  // namespace Zell
