/*
 * Builds movement tweens for a node. Each method checks the node, calls GetSequence so that a
 * chain is open, then passes its tween to AppendToChain. An absent node gets an empty tween back.
 */
#include "helpers/zell/tweeners/Tweener_Move.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Zell {

using platform::TweenRef;
using platform::Vec3;

namespace {
float F(double v) { return static_cast<float>(v); }
}  // namespace

// z is 0 when left out, so a node at depth 5 then moves to depth 0.
TweenRef Tweener_Move::Move(Node* node, double time, double x, double y, double z) {
  if (!detail::NodePresent(node, "Tweener_Move::Move")) return {};
  const Vec3 end{F(x), F(y), F(z)};
  node->GetSequence();
  if (auto* rect = node->GetComponents().uiRect.get()) {
    platform::Transform* tr = &node->transform();
    // One Vec3 carries two properties: x and y are the anchored position, z the local depth.
    auto tw = platform::Tweens::Make<Vec3>(
        [rect, tr] { return Vec3(rect->anchoredPosition(), tr->localPosition().z); },
        [rect, tr](Vec3 v) {
          // Depth goes first: local.x and local.y are the old place, and writing them after the
          // anchored position would bring it back.
          Vec3 local = tr->localPosition();
          if (local.z != v.z) tr->setLocalPosition({local.x, local.y, v.z});
          rect->setAnchoredPosition(v.xy());
        },
        end, F(time), rect);
    return node->AppendToChain(TweenRef(tw));
  }
  return node->AppendToChain(platform::DOLocalMove(node->transform(), end, F(time)));
}

TweenRef Tweener_Move::MoveBy(Node* node, double time, double x, double y, double z) {
  if (!detail::NodePresent(node, "Tweener_Move::MoveBy")) return {};
  node->GetSequence();
  return node->AppendToChain(
      platform::DOBlendableLocalMoveBy(node->transform(), {F(x), F(y), F(z)}, F(time)));
}

TweenRef Tweener_Move::MoveWorld(Node* node, double time, Vec3 pos) {
  if (!detail::NodePresent(node, "Tweener_Move::MoveWorld")) return {};
  node->GetSequence();
  return node->AppendToChain(platform::DOMove(node->transform(), pos, F(time)));
}

}  // namespace Zell
