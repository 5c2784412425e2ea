#pragma once
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// A shake of a node's local position, appended to its open chain; it ends
// where it began.
class Tweener_Shake {
 public:
  // `vibrate` is truncated to a whole number of vibrations; `randomness` in
  // degrees; with `fade` the swings die out toward the end.
  static platform::TweenRef Shake(Node* node, double time, double strength, double vibrate, double randomness,
                                  bool fade);
};

}  // namespace Zell
