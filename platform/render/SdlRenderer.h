#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameView.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class FrameDrawer;

// The windowed renderer: a resizable, HiDPI-aware portrait window whose
// logical 540x960 frame is letterboxed into it; it also turns the window's
// mouse, touch, focus and minimise events into the engine's.
class SdlRenderer : public Renderer {
 public:
  SdlRenderer();
  ~SdlRenderer() override;

  bool Open(const RenderOptions& options) override;
  bool windowed() const override { return window_ != nullptr; }
  void ShowError(const std::string& title, const std::string& text) override;
  bool closeRequested() const override { return closeRequested_; }
  bool SaveScreenshot(const std::string& pngPath) override;
  void PollEvents(Engine& engine) override;
  void Render(Engine& engine) override;

  // The window's id and size in window points (not pixels), for tools and tests.
  uint32_t windowId() const;
  Vec2 windowSize() const;
  // The frame mapping of the current window size.
  FrameView CurrentView() const;
  // A point of the window (points, top-left origin) in logical screen space.
  Vec2 WindowToLogical(Vec2 windowPoint) const;

 private:
  void Handle(Engine& engine, const SDL_Event& e);
  void SyncTextInput();
  void ReleasePresses(Engine& engine);
  void Close();

  RenderOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
  DrawList list_;
  bool videoStarted_ = false;
  bool closeRequested_ = false;
  bool mouseDown_ = false;
  bool textInputOn_ = false;
  Vec2 lastMouse_{};
  struct Press {
    int id = 0;
    Vec2 last;
  };
  std::map<int64_t, Press> fingers_;  // by SDL finger id
};

}  // namespace platform
