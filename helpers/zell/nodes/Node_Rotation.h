#pragma once
#include "platform/engine/Math.h"

namespace Zell {

class Node;

// The local rotation of a node's transform, as Euler angles in degrees. The
// world is flat: only z turns anything, so x and y always read 0 and
// setting them changes nothing.
class Node_Rotation {
 public:
  static platform::Vec3 GetRotation(Node* node);
  static float GetRotationX(Node* node);
  static float GetRotationY(Node* node);
  static float GetRotationZ(Node* node);
  static void SetRotation(Node* node, platform::Vec3 rotation);
  static void SetRotation(Node* node, double x, double y, double z);
  // (0, 0, rotation).
  static void SetRotation(Node* node, double rotation);
  static void SetRotationX(Node* node, double rotation);
  static void SetRotationY(Node* node, double rotation);
  static void SetRotationZ(Node* node, double rotation);
};

}  // namespace Zell
