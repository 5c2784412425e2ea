#pragma once

namespace Zell {

class Node;

// Pauses and resumes all of a node's chains at once; repeated calls in the
// same direction do nothing.
class Node_Pause {
 public:
  static void Pause(Node* node);
  static void Resume(Node* node);
};

}  // namespace Zell
