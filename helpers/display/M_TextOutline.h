#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class WorldText;
}

namespace Plonq {

// An outline for the world text on its own object: eight copies of the text,
// in the outline colour, offset by `pixelSize` screen pixels in the eight
// compass directions and drawn just behind it. Every child of the object is
// taken for a copy, so the object should have no other children.
class M_TextOutline : public platform::Behaviour {
 public:
  static constexpr int kCopies = 8;

  float pixelSize = 1;
  // Red, green and blue as set; alpha follows the text (its square) every frame.
  platform::Color outlineColor = platform::Color::black();
  // Doubles the distance on screens wider or taller than doubleResolution pixels.
  bool resolutionDependant = false;
  int doubleResolution = 1024;
  int order = 0;

  // The screen size in pixels that resolutionDependant compares; the logical
  // 540x960 screen unless the app sets the real one.
  static void SetScreenPixels(platform::Vec2 size);
  static platform::Vec2 ScreenPixels();
  // Screen-pixel offset of copy i (x, y; z is 0); a negative i gives no offset.
  static platform::Vec3 Direction(int i);

  void Start() override;
  void LateUpdate() override;

 private:
  platform::Ref<platform::WorldText> text_;
};

}  // namespace Plonq
