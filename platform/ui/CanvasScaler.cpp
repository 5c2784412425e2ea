/*
 * Works out a canvas's scale factor and remembers it with the settings that gave it. Turning the
 * scaler on or off lays its canvas out again at once.
 */
#include "platform/ui/CanvasScaler.h"

#include <bit>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace platform {

float CanvasScaler::ComputeScaleFactor() const {
  // Bit patterns let an unchanged NaN setting still match, which == on floats would not.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  if (memo_.valid && memo_.mode == uiScaleMode && memo_.refX == bits(referenceResolution.x) &&
      memo_.refY == bits(referenceResolution.y) && memo_.match == bits(matchWidthOrHeight) &&
      memo_.factor == bits(scaleFactor))
    return memo_.result;
  float s = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
      s = 1;
    } else {
      // Logs make opposite ratios cancel: a 270x1920 reference on 540x960 gives 1 and -1, so match
      // 0.5 yields scale 1.
      float lw = std::log2(static_cast<float>(Renderer::kLogicalWidth) / referenceResolution.x);
      float lh = std::log2(static_cast<float>(Renderer::kLogicalHeight) / referenceResolution.y);
      s = std::exp2(mathf::Lerp(lw, lh, mathf::Clamp01(matchWidthOrHeight)));
    }
  }
  // NaN, infinity and anything up to 0.0001 become 1.
  const float result = std::isfinite(s) && s > 1e-4f ? s : 1.0f;
  memo_ = {true,
           uiScaleMode,
           bits(referenceResolution.x),
           bits(referenceResolution.y),
           bits(matchWidthOrHeight),
           bits(scaleFactor),
           result};
  return result;
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

void CanvasScaler::OnDisable() {
  if (auto* c = GetComponent<Canvas>()) c->UpdateLayout();
}

}  // namespace platform
