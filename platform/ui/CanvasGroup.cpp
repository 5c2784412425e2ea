/*
 * Keeps a group's alpha within 0..1, storing NaN or infinity as 0.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace platform {

void CanvasGroup::setAlpha(float a) { alpha_ = std::isfinite(a) ? mathf::Clamp01(a) : 0.0f; }

}  // namespace platform
