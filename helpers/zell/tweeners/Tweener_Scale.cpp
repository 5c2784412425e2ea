/*
 * Tweens local scale as a step of the node's open chain, to a value or by an amount. The
 * one-number forms use that number on all three axes, z included, and leave the node check to the
 * long forms.
 */
#include "helpers/zell/tweeners/Tweener_Scale.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/tween/TransformTweens.h"

namespace Zell {

using platform::TweenRef;

namespace {
float F(double v) { return static_cast<float>(v); }
}  // namespace

TweenRef Tweener_Scale::Scale(Node* node, double time, double x, double y, double z) {
  if (!detail::NodePresent(node, "Tweener_Scale::Scale")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DOScale(node->transform(), platform::Vec3{F(x), F(y), F(z)}, F(time)));
}

TweenRef Tweener_Scale::Scale(Node* node, double time, double scale) {
  return Scale(node, time, scale, scale, scale);
}

// From a scale of 1, two overlapping calls with 0.5 end at 2.
TweenRef Tweener_Scale::ScaleBy(Node* node, double time, double x, double y, double z) {
  if (!detail::NodePresent(node, "Tweener_Scale::ScaleBy")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DOBlendableScaleBy(node->transform(), {F(x), F(y), F(z)}, F(time)));
}

TweenRef Tweener_Scale::ScaleBy(Node* node, double time, double scale) {
  return ScaleBy(node, time, scale, scale, scale);
}

}  // namespace Zell
