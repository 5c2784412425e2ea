#pragma once
#include "platform/tween/TweenRef.h"

namespace Zell {

class Node;

// Rotation appended to a node's open chain, in degrees. The world is flat:
// only the z angle turns anything, x and y are carried for the callers'
// sake and do nothing.
class Tweener_Rotate {
 public:
  // The world orientation to the angles, the shortest way.
  static platform::TweenRef Rotate(Node* node, double time, double x, double y, double z);
  static platform::TweenRef Rotate(Node* node, double time, double rotation);
  // By an amount of local rotation, adding up with other relative turns;
  // 720 turns twice.
  static platform::TweenRef RotateBy(Node* node, double time, double x, double y, double z);
  static platform::TweenRef RotateBy(Node* node, double time, double rotation);
};

}  // namespace Zell
