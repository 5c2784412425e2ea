/*
 * Reads and writes the fill amount of the image found through the node's components.
 */
#include "helpers/zell/nodes/Node_Progress.h"

#include "helpers/zell/Node.h"
#include "helpers/zell/NodeGuard.h"
#include "platform/ui/Image.h"

namespace Zell {

float Node_Progress::GetProgress(Node* node) {
  if (!detail::NodePresent(node, "Node_Progress::GetProgress")) return 0;
  auto* image = node->GetComponents().imageRenderer.get();
  return image ? image->fillAmount() : 0.0f;
}

// The value is narrowed to float and passed on with no clamping here; a node without an image is
// left unchanged and nothing is logged for it.
void Node_Progress::SetProgress(Node* node, double value) {
  if (!detail::NodePresent(node, "Node_Progress::SetProgress")) return;
  if (auto* image = node->GetComponents().imageRenderer.get())
    image->setFillAmount(static_cast<float>(value));
}

}  // namespace Zell
