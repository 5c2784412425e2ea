#pragma once
#include "platform/engine/Math.h"

namespace Zell {

class Node;

// The local scale of a node's transform, and the flips of its sprite.
class Node_Scale {
 public:
  // The x scale.
  static float GetScale(Node* node);
  static float GetScaleX(Node* node);
  static float GetScaleY(Node* node);
  static float GetScaleZ(Node* node);
  // (scale, scale, scale).
  static void SetScale(Node* node, double scale);
  static void SetScale(Node* node, double x, double y, double z);
  static void SetScale(Node* node, platform::Vec3 scale);
  static void SetScaleX(Node* node, double scale);
  static void SetScaleY(Node* node, double scale);
  static void SetScaleZ(Node* node, double scale);
  // Flips of the node's sprite renderer; a node without one reads false
  // and logs.
  static bool GetFlipX(Node* node);
  static bool GetFlipY(Node* node);
  static void SetFlipX(Node* node, bool state);
  static void SetFlipY(Node* node, bool state);
};

}  // namespace Zell
