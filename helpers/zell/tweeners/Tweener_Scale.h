#pragma once
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// Local scale appended to a node's open chain.
class Tweener_Scale {
 public:
  static platform::TweenRef Scale(Node* node, double time, double x, double y, double z);
  static platform::TweenRef Scale(Node* node, double time, double scale);
  // By an amount, adding up with other relative scale changes.
  static platform::TweenRef ScaleBy(Node* node, double time, double x, double y, double z);
  static platform::TweenRef ScaleBy(Node* node, double time, double scale);
};

}  // namespace Zell
