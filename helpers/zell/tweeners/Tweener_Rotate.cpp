/*
 * Turns a node about z, to an angle or by an amount, as a step of its open chain. The short forms
 * forward to the long ones with x and y at 0. Rotate leaves the work to DORotate, while RotateBy
 * drives its own tween from 0 to the amount.
 */
#include "helpers/zell/tweeners/Tweener_Rotate.h"

#include <memory>

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Zell {

using platform::TweenRef;

TweenRef Tweener_Rotate::Rotate(Node* node, double time, double /*x*/, double /*y*/, double z) {
  if (!detail::NodePresent(node, "Tweener_Rotate::Rotate")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DORotate(node->transform(), static_cast<float>(z),
                                                static_cast<float>(time), platform::RotateMode::Fast));
}

TweenRef Tweener_Rotate::Rotate(Node* node, double time, double rotation) {
  return Rotate(node, time, 0, 0, rotation);
}

TweenRef Tweener_Rotate::RotateBy(Node* node, double time, double /*x*/, double /*y*/, double z) {
  if (!detail::NodePresent(node, "Tweener_Rotate::RotateBy")) return {};
  node->GetSequence();
  platform::Transform* tr = &node->transform();
  // Applies only the change since the last step, so turns that overlap add up.
  auto last = std::make_shared<float>(0.0f);
  // With z at 90, steps of 30, 50 and 90 turn the node by 30, 20 and 40. Both functions share one
  // count, which the shared pointer keeps alive after this method returns. Reading the start value
  // resets it to match the 0 returned.
  auto tw = platform::Tweens::Make<float>(
      [last] {
        *last = 0;
        return 0.0f;
      },
      [tr, last](float v) {
        tr->setLocalRotation(tr->localRotation() + (v - *last));
        *last = v;
      },
      static_cast<float>(z), static_cast<float>(time), &node->gameObject());
  return node->AppendToChain(TweenRef(tw));
}

TweenRef Tweener_Rotate::RotateBy(Node* node, double time, double rotation) {
  return RotateBy(node, time, 0, 0, rotation);
}

}  // namespace Zell
