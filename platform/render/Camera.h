#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// An orthographic 2D camera at its transform's x, y, looking toward +z (larger z is farther);
// `orthographicSize` is half the view height in world units, and the width
// follows the 540x960 screen's aspect.
class Camera : public Behaviour {
 public:
  // The enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();

  float orthographicSize = 5.0f;
  Color backgroundColor{0.08f, 0.09f, 0.16f, 1};
  int depth = 0;

  float aspect() const;
  Vec2 viewCenter() const;  // transform position plus the shake offset
  Vec2 viewSize() const;    // world units
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  // Pixels of the logical screen per world unit.
  float pixelsPerUnit() const;

  // Added on top of the transform position while a shake runs.
  Vec2 shakeOffset() const { return shakeOffset_; }
  void setShakeOffset(Vec2 o) { shakeOffset_ = o; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 shakeOffset_{};
};

}  // namespace platform
