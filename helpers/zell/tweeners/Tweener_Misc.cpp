/*
 * Sets callbacks, looping and a name on the chain a node has open, so these calls belong before
 * that chain is closed. Finish takes a place among the steps, while the others act on the chain as
 * a whole.
 */
#include "helpers/zell/tweeners/Tweener_Misc.h"

#include <utility>

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"

namespace Zell {

// Each call appends one more callback, unlike End, which keeps only the latest.
void Tweener_Misc::Finish(Node* node, Callback callback) {
  if (!detail::NodePresent(node, "Tweener_Misc::Finish")) return;
  node->GetSequence().AppendCallback(std::move(callback));
}

void Tweener_Misc::End(Node* node, Callback callback) {
  if (!detail::NodePresent(node, "Tweener_Misc::End")) return;
  node->GetSequence().OnComplete(std::move(callback));
}

void Tweener_Misc::Complete(Node* node, Callback callback) {
  if (!detail::NodePresent(node, "Tweener_Misc::Complete")) return;
  node->GetSequence().OnStepComplete(std::move(callback));
}

void Tweener_Misc::Loops(Node* node) { Loops(node, -1, platform::LoopType::Restart); }

void Tweener_Misc::Loops(Node* node, int count, platform::LoopType type) {
  if (!detail::NodePresent(node, "Tweener_Misc::Loops")) return;
  node->GetSequence().SetLoops(count, type);
}

void Tweener_Misc::Loops(Node* node, platform::LoopType type) { Loops(node, -1, type); }

// The name is copied, so the caller's text need not outlive the call.
void Tweener_Misc::Name(Node* node, std::string_view name) {
  if (!detail::NodePresent(node, "Tweener_Misc::Name")) return;
  node->NameChain(std::string(name));
}

}  // namespace Zell
