#pragma once
#include "platform/engine/Component.h"

namespace platform {

// Clips everything below its object to its rect. The object's own graphic is
// drawn unless showMaskGraphic is off (it still takes presses either way).
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
};

}  // namespace platform
