#pragma once
#include "platform/engine/Math.h"
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// Movement appended to a node's open chain. Each returns the tween it
// appended, so the caller can set its easing.
class Tweener_Move {
 public:
  // To the node's position: the anchored position (and local z) of a UI
  // rectangle node, else the local position.
  static platform::TweenRef Move(Node* node, double time, double x, double y, double z = 0);
  // By an offset of the local position, adding up with other relative moves.
  static platform::TweenRef MoveBy(Node* node, double time, double x, double y, double z = 0);
  // To a world position.
  static platform::TweenRef MoveWorld(Node* node, double time, platform::Vec3 pos);
};

}  // namespace Zell
