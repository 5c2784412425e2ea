/*
 * Tweens the size delta of the node's UI rectangle as a step of its open chain, which is opened
 * before the rectangle is looked up.
 */
#include "helpers/zell/tweeners/Tweener_Size.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/RectTransform.h"

namespace Zell {

platform::TweenRef Tweener_Size::Size(Node* node, double time, double x, double y) {
  if (!detail::NodePresent(node, "Tweener_Size::Size")) return {};
  node->GetSequence();
  platform::Vec2 end{static_cast<float>(x), static_cast<float>(y)};
  return node->AppendToChain(
      platform::DOSizeDelta(node->GetComponents().uiRect.get(), end, static_cast<float>(time)));
}

}  // namespace Zell
