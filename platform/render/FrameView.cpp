/*
 * Converts points between world units, logical pixels (y up) and output pixels (y down). Letterbox
 * computes the scale and offsets, UseCamera overrides the view centre and zoom, and the
 * conversions only read those fields.
 */
#include "platform/render/FrameView.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {
constexpr float kW = static_cast<float>(Renderer::kLogicalWidth);
constexpr float kH = static_cast<float>(Renderer::kLogicalHeight);
}  // namespace

FrameView FrameView::Letterbox(int outputWidth, int outputHeight) {
  FrameView v;
  v.outputWidth = std::max(1, outputWidth);
  v.outputHeight = std::max(1, outputHeight);
  // The tighter axis sets the scale. A 1080x1080 output with a 540x960 frame gives min(2, 1.125) =
  // 1.125, so the frame is 607.5 wide, offsetX is 236.25 and offsetY is 0.
  v.scale = std::min(v.outputWidth / kW, v.outputHeight / kH);
  v.offsetX = (v.outputWidth - kW * v.scale) * 0.5f;
  v.offsetY = (v.outputHeight - kH * v.scale) * 0.5f;
  return v;
}

void FrameView::UseCamera(const Camera* camera) {
  if (!camera) return;
  cameraCenter = camera->viewCenter();
  pixelsPerUnit = camera->pixelsPerUnit();
  background = camera->backgroundColor;
}

Vec2 FrameView::LogicalToPixel(Vec2 logical) const {
  return {offsetX + logical.x * scale, offsetY + (kH - logical.y) * scale};
}

Vec2 FrameView::PixelToLogical(Vec2 pixel) const {
  // A scale near zero would blow up the division, so 1 stands in.
  float s = scale > 1e-6f ? scale : 1.0f;
  return {(pixel.x - offsetX) / s, kH - (pixel.y - offsetY) / s};
}

Vec2 FrameView::WorldToLogical(Vec2 world) const {
  return {(world.x - cameraCenter.x) * pixelsPerUnit + kW * 0.5f,
          (world.y - cameraCenter.y) * pixelsPerUnit + kH * 0.5f};
}

}  // namespace platform
