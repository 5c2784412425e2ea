#pragma once
#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace platform {

struct RenderOptions {
  std::string title = "plonq";
  float scale = 1.0f;  // window size = 540x960 logical pixels times this
  bool headless = false;
};

// Draws the frame and delivers the window's events. The SDL renderer opens a
// real window; the null renderer draws nothing per frame but can still render
// the current frame offscreen for a screenshot.
class Renderer : public EngineSystem {
 public:
  static constexpr int kLogicalWidth = 540;
  static constexpr int kLogicalHeight = 960;

  int order() const override { return 1000; }
  virtual bool Open(const RenderOptions& options) = 0;
  virtual bool windowed() const = 0;
  // The window asked to close.
  virtual bool closeRequested() const = 0;
  // Writes a PNG of the current frame (rendering it if this renderer does not
  // draw per frame). False, with a log, on failure.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Tells the player about an error that ends the game, in a dialog over the window, and waits for it
  // to be closed. Nothing without a window (the caller also writes it to standard error).
  virtual void ShowError(const std::string& /*title*/, const std::string& /*text*/) {}

  // True when a display can be opened (DISPLAY or WAYLAND_DISPLAY set and
  // the video driver starts).
  static bool DisplayAvailable();
  static std::unique_ptr<Renderer> CreateSdl();
  static std::unique_ptr<Renderer> CreateNull();
};

}  // namespace platform
