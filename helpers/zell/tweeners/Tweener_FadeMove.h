#pragma once
#include <functional>

#include "platform/engine/Math.h"

namespace Zell {

class Node;

// Entrance and exit animations made of two parallel chains, a move and a
// fade, both with an out-elastic easing (period 0.6).
class Tweener_FadeMove {
 public:
  // Starts the node transparent at `beginPos`; after `delayTime` it moves to
  // `endPos` while fading in over `fadeTime`, then calls `callback`.
  static void FadeInMove(Node* node, platform::Vec3 beginPos, platform::Vec3 endPos, float fadeTime,
                         float delayTime, std::function<void()> callback = nullptr);
  // After `delayTime`, moves the node by (byX, byY) while fading it out over
  // `fadeTime`, then destroys the node (which also ends the fade).
  static void FadeOutMove(Node* node, float byX, float byY, float fadeTime, float delayTime);
};

}  // namespace Zell
