#pragma once
#include "platform/engine/Math.h"

namespace Zell {

class Node;

// A node's size: its sprite's size when it has a sprite renderer, else the
// size of its UI rectangle, else (0, 0).
class Node_Size {
 public:
  static platform::Vec2 GetSize(Node* node);
  static float GetWidth(Node* node);
  static float GetHeight(Node* node);
  // Times the x scale.
  static float GetWidthScaled(Node* node);
  // Also times the x scale: nodes are scaled uniformly.
  static float GetHeightScaled(Node* node);
  static void SetSize(Node* node, double width, double height);
  // Sets the sprite's drawn width and then the rectangle's width, each on
  // the components the node has.
  static void SetWidth(Node* node, double width);
  static void SetHeight(Node* node, double height);
};

}  // namespace Zell
