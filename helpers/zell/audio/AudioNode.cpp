/*
 * Moves the node under its configured parent at start; without one it logs a warning and stays
 * where it is.
 */
#include "helpers/zell/audio/AudioNode.h"

#include "helpers/zell/nodes/Node_Misc.h"
#include "platform/engine/Log.h"

namespace Zell::Audio {

void AudioNode::OnStart() {
  Node::OnStart();
  Zell::Node* p = parent.get();
  if (!p) {
    platform::Log::Warning("AudioNode " + gameObject().name() + ": no parent node to join");
    return;
  }
  Node_Misc::SetParent(this, p, false);
}

}  // namespace Zell::Audio
