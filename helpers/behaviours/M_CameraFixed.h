#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Zorvy::Helper {

// Fits the orthographic camera on its object so that the UI's reference
// width always fills the view.
class M_CameraFixed : public platform::Behaviour {
 public:
  void Awake() override { SkipFrameCalls(); }
  void Start() override;

  // The new orthographic size, in 32-bit floats in this order. A screen whose
  // height over width is at most 1.5 uses 1080 x 1920 and 7.4 instead.
  static float FittedSize(float screenWidth, float screenHeight, float refWidth, float refHeight, float size);

  // The reference resolution of the screen hub's UI scaler. The hub lives in a
  // higher layer, so it is found by its object's name ("UIRoot") unless this is set.
  static inline std::function<bool(platform::Vec2&)> referenceResolution;
  // The screen in pixels; the logical 540 x 960 unless a test sets it.
  static inline platform::Vec2 screenSize{540, 960};
};

}  // namespace Zorvy::Helper
