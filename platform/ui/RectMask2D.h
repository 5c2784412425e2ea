#pragma once
#include "platform/engine/Component.h"

namespace platform {

// Clips everything below its object to its rect, with no graphic of its own.
class RectMask2D : public Behaviour {};

}  // namespace platform
