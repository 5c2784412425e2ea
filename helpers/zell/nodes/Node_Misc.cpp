/*
 * Changes a node's parent, layer, tint and sprite through its transform, game object and
 * components. Methods that take a node return early when detail::NodePresent refuses it. Sprites
 * given as a Path pass through LoadSprite, which looks them up in the LookTable; plain sprite
 * names go to the components unchecked.
 */
#include "helpers/zell/nodes/Node_Misc.h"

#include "helpers/zell/Material.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/LookTable.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace Zell {

Node* Node_Misc::GetParent(Node* node) {
  if (!detail::NodePresent(node, "Node_Misc::GetParent")) return nullptr;
  platform::Transform* parent = node->transform().parent();
  return parent ? parent->gameObject().GetComponent<Node>() : nullptr;
}

void Node_Misc::SetParent(Node* node, Node* parent, bool transform) {
  if (!detail::NodePresent(node, "Node_Misc::SetParent")) return;
  node->transform().SetParent(parent ? &parent->transform() : nullptr, transform);
}

void Node_Misc::SetLayer(Node* node, int layer) {
  if (detail::NodePresent(node, "Node_Misc::SetLayer")) node->gameObject().setLayer(layer);
}

void Node_Misc::SetMaterial(Node* node, Material* material) {
  if (!detail::NodePresent(node, "Node_Misc::SetMaterial") || !material) return;
  if (auto* image = node->GetComponents().imageRenderer.get()) image->setTint(material->color());
}

void Node_Misc::SetSprite(Node* node, const std::string& sprite) {
  if (!detail::NodePresent(node, "Node_Misc::SetSprite")) return;
  const Components& c = node->GetComponents();
  if (auto* renderer = c.spriteRenderer.get()) renderer->setSprite(sprite);
  if (auto* image = c.imageRenderer.get()) {
    image->setSprite(sprite);
    // Must follow setSprite: the native size is that of the sprite now set, and the reverse order
    // would size the image for the previous one.
    image->SetNativeSize();
  }
}

void Node_Misc::SetSprite(Node* node, const Path& path) { SetSprite(node, LoadSprite(path.value)); }

// The result is an owned string, so it stays valid after the characters behind the view are gone.
std::string Node_Misc::LoadSprite(std::string_view path) {
  return platform::LookTable::Instance().Has(path) ? std::string(path) : std::string();
}

}  // namespace Zell
