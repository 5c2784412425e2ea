#pragma once
#include <cstdint>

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

 private:
  // The last answer and the settings it was worked out from (bit for bit): every root canvas asks
  // on every frame, and the answer takes two logarithms and a power.
  struct Memo {
    bool valid = false;
    ScaleMode mode{};
    uint32_t refX = 0, refY = 0, match = 0, factor = 0;
    float result = 1;
  };
  mutable Memo memo_;
};

}  // namespace platform
