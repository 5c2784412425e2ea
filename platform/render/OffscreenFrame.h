#pragma once
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/FrameView.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class FrameDrawer;
class Bitmap;

// A frame drawn in memory: an RGBA surface with SDL's software renderer over
// it, so it works with no display at all.
class OffscreenFrame {
 public:
  OffscreenFrame(int width, int height);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Draws the list and waits for the software renderer to finish.
  bool Render(const DrawList& list, const FrameView& view);
  // The current pixels as a PNG. False, with a log, on failure.
  bool SavePng(const std::string& path) const;
  SDL_Surface* surface() const { return surface_; }
  // Copies the pixels into a bitmap of the same size (its rows bottom-up). False when the sizes differ.
  bool CopyTo(Bitmap& out) const;

  // Writes any surface as a PNG. False, with a log, on failure.
  static bool WritePng(SDL_Surface* surface, const std::string& path);

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
};

}  // namespace platform
