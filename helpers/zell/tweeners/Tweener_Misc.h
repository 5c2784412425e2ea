#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/tween/Tween.h"

namespace Zell {

class Node;

// Callbacks, loops and names of a node's open chain (each opens a chain
// when none is open).
class Tweener_Misc {
 public:
  using Callback = std::function<void()>;

  // A callback run when the chain reaches this point.
  static void Finish(Node* node, Callback callback);
  // The open chain's completion callback, replacing an earlier one.
  static void End(Node* node, Callback callback);
  // Runs at the end of every loop of the open chain.
  static void Complete(Node* node, Callback callback);
  // The open chain repeats forever, restarting.
  static void Loops(Node* node);
  // -1 repeats forever.
  static void Loops(Node* node, int count, platform::LoopType type = platform::LoopType::Restart);
  static void Loops(Node* node, platform::LoopType type);
  // Names the open chain, for StopTween and GetTween.
  static void Name(Node* node, std::string_view name);
};

}  // namespace Zell
