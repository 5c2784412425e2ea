#pragma once
#include "platform/tween/TweenRef.h"

namespace platform {
class Camera;
}

namespace Zell {

class Node;

// A camera's field appended to a node's open chain. Cameras are
// orthographic, so the field is the half height of the view in world units.
class Tweener_Camera {
 public:
  static platform::TweenRef Field(Node* node, platform::Camera* camera, double time, double value);
};

}  // namespace Zell
