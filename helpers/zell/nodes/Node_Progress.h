#pragma once

namespace Zell {

class Node;

// The fill amount of a node's UI image.
class Node_Progress {
 public:
  // 0 when the node has no UI image.
  static float GetProgress(Node* node);
  static void SetProgress(Node* node, double value);
};

}  // namespace Zell
