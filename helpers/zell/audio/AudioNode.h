#pragma once
#include "helpers/zell/Node.h"

namespace Zell::Audio {

// A node that puts itself under another node when its object wakes, keeping its local position values.
class AudioNode : public Zell::Node {
 public:
  // Scene data.
  platform::Ref<Zell::Node> parent;

  void OnStart() override;
};

}  // namespace Zell::Audio
