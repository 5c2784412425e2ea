#pragma once
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// The fill amount of a node's UI image, appended to its open chain. A node
// without a UI image gets nothing (logged).
class Tweener_Progress {
 public:
  static platform::TweenRef Progress(Node* node, double time, double value);
};

}  // namespace Zell
