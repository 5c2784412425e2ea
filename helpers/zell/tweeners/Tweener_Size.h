#pragma once
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// The size delta of a node's UI rectangle, appended to its open chain. A
// node without a UI rectangle gets nothing (logged).
class Tweener_Size {
 public:
  static platform::TweenRef Size(Node* node, double time, double x, double y);
};

}  // namespace Zell
