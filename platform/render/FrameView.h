#pragma once
#include "platform/engine/Math.h"

namespace platform {

class Camera;

// Where the 540x960 logical frame lands in a render target's pixels (scaled
// and letterboxed), and the camera's world view at the time of drawing.
struct FrameView {
  int outputWidth = 540, outputHeight = 960;
  float scale = 1;                 // output pixels per logical pixel
  float offsetX = 0, offsetY = 0;  // top-left of the logical frame, output pixels
  Vec2 cameraCenter{0, 0};
  float pixelsPerUnit = 96;  // logical pixels per world unit
  Color background{0.08f, 0.09f, 0.16f, 1};

  // The largest 9:16 frame that fits the output, centred (bars elsewhere).
  static FrameView Letterbox(int outputWidth, int outputHeight);
  // Takes the camera's centre (shake included), zoom and background; null
  // keeps the default view (centre 0, half height 5).
  void UseCamera(const Camera* camera);

  // Logical (origin lower-left, y up) <-> output pixels (origin top-left, y down).
  Vec2 LogicalToPixel(Vec2 logical) const;
  Vec2 PixelToLogical(Vec2 pixel) const;
  Vec2 WorldToLogical(Vec2 world) const;
};

}  // namespace platform
