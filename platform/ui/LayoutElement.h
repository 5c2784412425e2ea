#pragma once
#include "platform/engine/Component.h"

namespace platform {

// Overrides the sizes a layout group or content fitter reads for its object.
// A negative value means "not set".
class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
};

}  // namespace platform
