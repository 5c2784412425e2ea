#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// Sets its canvas's scale factor. ScaleWithScreenSize lays the UI out at a
// reference resolution (1080x1920 by default) and scales it to the screen
// (540x960, so 0.5), matching width, height or a blend (log-space, 0..1).
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 = width, 1 = height
  float scaleFactor = 1;         // for ConstantPixelSize

  float ComputeScaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
