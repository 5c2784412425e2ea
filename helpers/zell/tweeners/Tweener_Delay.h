#pragma once
#include "platform/tween/SequenceRef.h"

namespace Zell {

class Node;

// A pause in a node's open chain. Returns the open sequence.
class Tweener_Delay {
 public:
  static platform::SequenceRef Delay(Node* node, double time);
  // A length drawn uniformly from [min, max], both ends included.
  static platform::SequenceRef Delay(Node* node, double min, double max);
};

}  // namespace Zell
