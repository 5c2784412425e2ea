#pragma once
#include "platform/ui/Graphic.h"

namespace platform {

// A bitmap of the render TextureRegistry (an id; -1 draws nothing) over its rect.
class RawImage : public Graphic {
 public:
  int textureId = -1;

  void Populate(DrawList& out, const UiDrawState& state) override;
};

}  // namespace platform
