#pragma once
#include "platform/engine/Math.h"

namespace Zell {

class Node;

// A node's position: the anchored position of its UI rectangle when it has
// one (z is then the transform's local z and is never set from here), else
// the local position of its transform.
class Node_Position {
 public:
  static platform::Vec3 GetPosition(Node* node);
  static float GetPositionX(Node* node);
  static float GetPositionY(Node* node);
  // The local z, for every node.
  static float GetPositionZ(Node* node);
  static void SetPosition(Node* node, platform::Vec3 position);
  static void SetPosition(Node* node, double x, double y, double z);
  // Keeps z.
  static void SetPosition(Node* node, platform::Vec2 position);
  static void SetPosition(Node* node, double x, double y);
  static void SetPositionX(Node* node, double x);
  static void SetPositionY(Node* node, double y);
  // Changes nothing on a UI rectangle node.
  static void SetPositionZ(Node* node, double z);
};

}  // namespace Zell
