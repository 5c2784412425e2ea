#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor() const {
  float s = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(static_cast<float>(Renderer::kLogicalWidth) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Renderer::kLogicalHeight) / referenceResolution.y);
    s = std::exp2(mathf::Lerp(lw, lh, mathf::Clamp01(matchWidthOrHeight)));
  }
  return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

void CanvasScaler::OnDisable() {
  if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

}  // namespace platform
