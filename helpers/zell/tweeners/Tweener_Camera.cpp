/*
 * Builds a tween of a camera's orthographicSize and appends it to the node's chain; a refused node
 * or a null camera gives an empty TweenRef.
 */
#include "helpers/zell/tweeners/Tweener_Camera.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Zell {

platform::TweenRef Tweener_Camera::Field(Node* node, platform::Camera* camera, double time, double value) {
  if (!detail::NodePresent(node, "Tweener_Camera::Field")) return {};
  // Comes before the camera test, so the node's sequence is requested even when no tween follows.
  node->GetSequence();
  if (!camera) {
    platform::Log::Warning("zell: Tweener_Camera::Field on a null camera is ignored");
    return {};
  }
  // Make takes the end value before the duration, the reverse of this method's parameters. Both
  // lambdas hold the raw pointer, so the camera must be alive whenever they are called.
  auto tw = platform::Tweens::Make<float>([camera] { return camera->orthographicSize; },
                                          [camera](float v) { camera->orthographicSize = v; },
                                          static_cast<float>(value), static_cast<float>(time), camera);
  return node->AppendToChain(platform::TweenRef(tw));
}

}  // namespace Zell
