#pragma once
#include <memory>

#include "platform/render/Renderer.h"

namespace platform {

class OffscreenFrame;

// The headless renderer: nothing per frame; a screenshot draws the current
// frame offscreen with the same code the window uses.
class NullRenderer : public Renderer {
 public:
  NullRenderer();
  ~NullRenderer() override;

  bool Open(const RenderOptions& options) override;
  bool windowed() const override { return false; }
  bool closeRequested() const override { return false; }
  bool SaveScreenshot(const std::string& pngPath) override;

 private:
  RenderOptions options_;
  std::unique_ptr<OffscreenFrame> frame_;
};

}  // namespace platform
