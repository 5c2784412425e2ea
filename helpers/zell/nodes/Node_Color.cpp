/*
 * Reads and writes colour and alpha, either on the components that node->GetComponents() lists or
 * on one the caller passes in. Overloads that get just a node check it with detail::NodePresent
 * and then walk its components in an order fixed by the operation. Overloads that get a component
 * never look at the node and only test the component for null. Most of this ends in the small
 * templates below, which fit any type with color() and setColor(); cameras and canvas groups are
 * written through their own members instead.
 */
#include "helpers/zell/nodes/Node_Color.h"

#include "helpers/zell/Material.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "helpers/zell/nodes/Node_Misc.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Zell {

using platform::Color;

namespace {

// A null component reads as alpha 0, the same answer GetFade(node) gives when it finds nothing to
// read.
template <class C>
float AlphaOf(C* c) {
  return c ? c->color().a : 0.0f;
}

// The colour is set as a whole, so it is read first and written back with just the alpha replaced:
// (0.2, 0.4, 0.6, 1) with a = 0.5 becomes (0.2, 0.4, 0.6, 0.5). The value is not clamped here.
template <class C>
void SetAlpha(C* c, float a) {
  if (!c) return;
  Color col = c->color();
  col.a = a;
  c->setColor(col);
}

// Null is a no-op, which lets SetColor(node) call this for three components without testing which
// of them exist.
template <class C>
void Paint(C* c, Color color) {
  if (c) c->setColor(color);
}

}  // namespace

Color Node_Color::GetColor(Node* node) {
  if (!detail::NodePresent(node, "Node_Color::GetColor")) return Color::black();
  const Components& c = node->GetComponents();
  // The image is asked before the sprite, the reverse of GetFade, so on a node with both,
  // GetColor(node).a and GetFade(node) may differ. UI text is not asked: a node with text alone
  // reads black even after SetColor has painted it.
  if (auto* image = c.imageRenderer.get()) return image->color();
  if (auto* sprite = c.spriteRenderer.get()) return sprite->color();
  return Color::black();
}

void Node_Color::SetColor(Node* node, double r, double g, double b, double a) {
  SetColor(node,
           Color{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)});
}

void Node_Color::SetColor(Node* node, Color color) {
  if (!detail::NodePresent(node, "Node_Color::SetColor")) return;
  const Components& c = node->GetComponents();
  Paint(c.spriteRenderer.get(), color);
  Paint(c.imageRenderer.get(), color);
  Paint(c.text.get(), color);
}

// The node is unused here and in the component overloads below, so it may be null.
void Node_Color::SetColor(Node*, platform::Camera* camera, Color color) {
  if (camera) camera->backgroundColor = color;
}
void Node_Color::SetColor(Node*, platform::SpriteRenderer* sprite, Color color) { Paint(sprite, color); }
void Node_Color::SetColor(Node*, platform::Image* image, Color color) { Paint(image, color); }
void Node_Color::SetColor(Node*, platform::Text* text, Color color) { Paint(text, color); }
void Node_Color::SetColor(Node*, platform::WorldText* text, Color color) { Paint(text, color); }
void Node_Color::SetColor(Node*, Material* material, Color color) { Paint(material, color); }

float Node_Color::GetFade(Node* node) {
  if (!detail::NodePresent(node, "Node_Color::GetFade")) return 0;
  const Components& c = node->GetComponents();
  if (auto* sprite = c.spriteRenderer.get()) return sprite->color().a;
  if (auto* image = c.imageRenderer.get()) return image->color().a;
  if (auto* group = c.opacityGroup.get()) return group->alpha();
  if (auto* text = c.text.get()) return text->color().a;
  return 0;
}

float Node_Color::GetFade(Node*, platform::SpriteRenderer* sprite) { return AlphaOf(sprite); }
float Node_Color::GetFade(Node*, platform::Image* image) { return AlphaOf(image); }
float Node_Color::GetFade(Node*, platform::Text* text) { return AlphaOf(text); }
float Node_Color::GetFade(Node*, platform::WorldText* text) { return AlphaOf(text); }
float Node_Color::GetFade(Node*, Material* material) { return AlphaOf(material); }
float Node_Color::GetFade(Node*, platform::CanvasGroup* group) { return group ? group->alpha() : 0.0f; }

void Node_Color::SetFade(Node* node, double fade) {
  if (!detail::NodePresent(node, "Node_Color::SetFade")) return;
  const Components& c = node->GetComponents();
  const float a = static_cast<float>(fade);
  // With a group and a sprite both at alpha 1, SetFade(node, 0.3) sets the group to 0.3 and leaves
  // the sprite alone; GetFade(node) then still returns 1, because it reads the sprite first. Code
  // that needs the value back should use the overload for that component.
  if (auto* group = c.opacityGroup.get())
    group->setAlpha(a);
  else if (auto* sprite = c.spriteRenderer.get())
    SetAlpha(sprite, a);
  else if (auto* image = c.imageRenderer.get())
    SetAlpha(image, a);
  else if (auto* text = c.text.get())
    SetAlpha(text, a);
}

void Node_Color::SetFade(Node*, platform::CanvasGroup* group, double fade) {
  if (group) group->setAlpha(static_cast<float>(fade));
}
void Node_Color::SetFade(Node*, platform::SpriteRenderer* sprite, double fade) {
  SetAlpha(sprite, static_cast<float>(fade));
}
void Node_Color::SetFade(Node*, platform::Image* image, double fade) {
  SetAlpha(image, static_cast<float>(fade));
}
void Node_Color::SetFade(Node*, platform::Text* text, double fade) {
  SetAlpha(text, static_cast<float>(fade));
}
void Node_Color::SetFade(Node*, platform::WorldText* text, double fade) {
  SetAlpha(text, static_cast<float>(fade));
}
void Node_Color::SetFade(Node*, Material* material, double fade) {
  SetAlpha(material, static_cast<float>(fade));
}

void Node_Color::SetPrite(Node* node, const std::string& path) {
  if (!detail::NodePresent(node, "Node_Color::SetPrite")) return;
  // A path missing from the table still reaches setSprite, as an empty name, so it replaces the
  // current sprite instead of leaving it in place.
  if (auto* image = node->gameObject().GetComponent<platform::Image>())
    image->setSprite(Node_Misc::LoadSprite(path));
}

}  // namespace Zell
