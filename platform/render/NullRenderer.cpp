/*
 * Stands in for a window: Open only stores the options, and drawing happens solely when a
 * screenshot is requested.
 */
#include "platform/render/NullRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/OffscreenFrame.h"

namespace platform {

NullRenderer::NullRenderer() = default;
NullRenderer::~NullRenderer() = default;

bool NullRenderer::Open(const RenderOptions& options) {
  options_ = options;
  return true;
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
  // Created on the first screenshot and reused. If its setup failed, Render returns false and no
  // file is written.
  if (!frame_) frame_ = std::make_unique<OffscreenFrame>(kLogicalWidth, kLogicalHeight);
  DrawList list;
  DrawRegistry::Collect(list);
  FrameView view = FrameView::Letterbox(kLogicalWidth, kLogicalHeight);
  view.UseCamera(Camera::main());
  return frame_->Render(list, view) && frame_->SavePng(pngPath);
}

}  // namespace platform
