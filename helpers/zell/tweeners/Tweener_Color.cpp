/*
 * Builds fade and colour tweens and appends them to a node's chain. The overloads that get just a
 * node pick one component and pass it to FadeOn or ColorOn; the overloads that get a component go
 * there directly, except the camera one, which builds its tween by hand. Both helpers check the
 * node, request its sequence and then append. The node supplies the chain, so the component being
 * tweened need not be one of its own.
 */
#include "helpers/zell/tweeners/Tweener_Color.h"

#include "helpers/zell/Material.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Zell {

using platform::TweenRef;

namespace {

float F(double v) { return static_cast<float>(v); }

// The public methods take time before the target value, while DOFade wants the target first, so
// the two swap places here. c is handed on as it is, with no null test at this level.
template <class C>
TweenRef FadeOn(Node* node, C* c, double time, double fade) {
  if (!detail::NodePresent(node, "Tweener_Color::Fade")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DOFade(c, F(fade), F(time)));
}

template <class C>
TweenRef ColorOn(Node* node, C* c, double time, platform::Color colour) {
  if (!detail::NodePresent(node, "Tweener_Color::Color")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DOColor(c, colour, F(time)));
}

}  // namespace

TweenRef Tweener_Color::Fade(Node* node, double time, double fade) {
  if (!detail::NodePresent(node, "Tweener_Color::Fade")) return {};
  const Components& c = node->GetComponents();
  // Same order as Node_Color::SetFade, so a tween ends on the component that SetFade would change.
  // Node_Color::GetFade asks the sprite first: with a group and a sprite, fading to 0 moves the
  // group, and GetFade keeps returning the sprite's alpha.
  if (auto* group = c.opacityGroup.get()) return FadeOn(node, group, time, fade);
  if (auto* sprite = c.spriteRenderer.get()) return FadeOn(node, sprite, time, fade);
  if (auto* image = c.imageRenderer.get()) return FadeOn(node, image, time, fade);
  if (auto* text = c.text.get()) return FadeOn(node, text, time, fade);
  // With nothing to fade, the sequence is still requested, as it is on the other paths, but no
  // tween is appended and the returned TweenRef is empty.
  node->GetSequence();
  return {};
}

TweenRef Tweener_Color::Fade(Node* node, platform::CanvasGroup* group, double time, double fade) {
  return FadeOn(node, group, time, fade);
}
TweenRef Tweener_Color::Fade(Node* node, platform::SpriteRenderer* sprite, double time, double fade) {
  return FadeOn(node, sprite, time, fade);
}
TweenRef Tweener_Color::Fade(Node* node, platform::Image* image, double time, double fade) {
  return FadeOn(node, image, time, fade);
}
TweenRef Tweener_Color::Fade(Node* node, platform::Text* text, double time, double fade) {
  return FadeOn(node, text, time, fade);
}
TweenRef Tweener_Color::Fade(Node* node, platform::WorldText* text, double time, double fade) {
  return FadeOn(node, text, time, fade);
}
TweenRef Tweener_Color::Fade(Node* node, Material* material, double time, double fade) {
  return FadeOn(node, material, time, fade);
}

// Within this class Color names the method, so the type has to be spelled platform::Color.
TweenRef Tweener_Color::Color(Node* node, double time, double r, double g, double b, double a) {
  return Color(node, time, platform::Color{F(r), F(g), F(b), F(a)});
}

TweenRef Tweener_Color::Color(Node* node, double time, platform::Color colour) {
  if (!detail::NodePresent(node, "Tweener_Color::Color")) return {};
  const Components& c = node->GetComponents();
  // One component is tweened, sprite before image, unlike Node_Color::SetColor, which paints
  // sprite, image and text together. On a node with both sprite and image the image keeps its
  // colour. UI text is not considered here and needs the overload that takes it.
  if (auto* sprite = c.spriteRenderer.get()) return ColorOn(node, sprite, time, colour);
  if (auto* image = c.imageRenderer.get()) return ColorOn(node, image, time, colour);
  node->GetSequence();
  return {};
}

TweenRef Tweener_Color::Color(Node* node, platform::Camera* camera, double time, platform::Color colour) {
  if (!detail::NodePresent(node, "Tweener_Color::Color")) return {};
  node->GetSequence();
  if (!camera) {
    platform::Log::Warning("zell: Tweener_Color::Color on a null camera is ignored");
    return {};
  }
  // The background colour is a plain field, so the tween gets its own getter and setter. They
  // capture the raw pointer, and the camera has to outlive their last call.
  auto tw = platform::Tweens::Make<platform::Color>(
      [camera] { return camera->backgroundColor; },
      [camera](platform::Color v) { camera->backgroundColor = v; }, colour, F(time), camera);
  return node->AppendToChain(TweenRef(tw));
}

TweenRef Tweener_Color::Color(Node* node, platform::SpriteRenderer* sprite, double time,
                              platform::Color colour) {
  return ColorOn(node, sprite, time, colour);
}
TweenRef Tweener_Color::Color(Node* node, Material* material, double time, platform::Color colour) {
  return ColorOn(node, material, time, colour);
}
TweenRef Tweener_Color::Color(Node* node, platform::Image* image, double time, platform::Color colour) {
  return ColorOn(node, image, time, colour);
}
TweenRef Tweener_Color::Color(Node* node, platform::Text* text, double time, platform::Color colour) {
  return ColorOn(node, text, time, colour);
}
TweenRef Tweener_Color::Color(Node* node, platform::WorldText* text, double time, platform::Color colour) {
  return ColorOn(node, text, time, colour);
}

}  // namespace Zell
