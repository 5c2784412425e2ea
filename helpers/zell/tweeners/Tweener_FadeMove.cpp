/*
 * Builds each animation from two chains, closes each with Sequence and joins them with Spawn.
 * Steps go into whichever chain is open, so the order of calls decides what belongs to the move
 * and what to the fade.
 */
#include "helpers/zell/tweeners/Tweener_FadeMove.h"

#include <utility>

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Delay.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"

namespace Zell {

namespace {
constexpr float kElasticPeriod = 0.6f;
}  // namespace

void Tweener_FadeMove::FadeInMove(Node* node, platform::Vec3 beginPos, platform::Vec3 endPos, float fadeTime,
                                  float delayTime, std::function<void()> callback) {
  if (!detail::NodePresent(node, "Tweener_FadeMove::FadeInMove")) return;
  // Set at once, before any delay, so the node waits transparent at its start place.
  Node_Color::SetFade(node, 0);
  Node_Position::SetPosition(node, beginPos);

  Tweener_Delay::Delay(node, delayTime);
  Tweener_Move::Move(node, fadeTime, endPos.x, endPos.y, endPos.z)
      .SetEase(platform::Ease::OutElastic, 0, kElasticPeriod);
  node->Sequence();

  // The chains run side by side, so this one needs its own delay: with a delay of 0.5 and a fade
  // of 1, the callback comes at 1.5.
  Tweener_Delay::Delay(node, delayTime);
  Tweener_Color::Fade(node, fadeTime, 1).SetEase(platform::Ease::OutElastic, 0, kElasticPeriod);
  // Calling an empty std::function throws, and the default callback is empty.
  Tweener_Misc::Finish(node, [cb = std::move(callback)] {
    if (cb) cb();
  });
  node->Sequence();

  node->Spawn();
}

void Tweener_FadeMove::FadeOutMove(Node* node, float byX, float byY, float fadeTime, float delayTime) {
  if (!detail::NodePresent(node, "Tweener_FadeMove::FadeOutMove")) return;
  platform::Ref<Node> self(node);

  Tweener_Delay::Delay(node, delayTime);
  Tweener_Move::MoveBy(node, fadeTime, byX, byY, 0).SetEase(platform::Ease::OutElastic, 0, kElasticPeriod);
  // The callback holds a Ref, not the bare pointer, and skips Destroy when that gives null.
  Tweener_Misc::Finish(node, [self] {
    if (Node* n = self.get()) n->Destroy(true);
  });
  node->Sequence();

  Tweener_Delay::Delay(node, delayTime);
  Tweener_Color::Fade(node, fadeTime, 0).SetEase(platform::Ease::OutElastic, 0, kElasticPeriod);
  node->Sequence();

  node->Spawn();
}

}  // namespace Zell
