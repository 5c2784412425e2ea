/*
 * Renders a draw list into a memory surface and exports the pixels as a PNG or a Bitmap. The
 * constructor builds a chain in which the drawer uses the renderer and the renderer writes to the
 * surface; the destructor takes it down in reverse. Call Render before SavePng or CopyTo, which
 * read whatever the surface holds.
 */
#include "platform/render/OffscreenFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FrameDrawer.h"

namespace platform {

OffscreenFrame::OffscreenFrame(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log::Error(std::string("offscreen frame: cannot create a surface: ") + SDL_GetError());
    // Returning here leaves renderer_ null, so ok() is false and Render and SavePng refuse to
    // work.
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("offscreen frame: cannot create a software renderer: ") + SDL_GetError());
    return;
  }
  drawer_ = std::make_unique<FrameDrawer>(renderer_);
}

OffscreenFrame::~OffscreenFrame() {
  drawer_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface but doesn't own it, so it goes first and the surface is
  // freed separately.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenFrame::Render(const DrawList& list, const FrameView& view) {
  if (!ok()) return false;
  drawer_->Draw(list, view);
  // SDL may queue draw commands; without the flush, the surface could be read before they are
  // carried out.
  SDL_RenderFlush(renderer_);
  return true;
}

bool OffscreenFrame::SavePng(const std::string& path) const { return ok() && WritePng(surface_, path); }

bool OffscreenFrame::WritePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

// Needs only the surface, not the renderer. out must already have the frame's size, as it is never
// resized.
bool OffscreenFrame::CopyTo(Bitmap& out) const {
  if (!surface_ || out.width() != width_ || out.height() != height_) return false;
  if (SDL_LockSurface(surface_) != 0) return false;
  const auto* px = static_cast<const uint8_t*>(surface_->pixels);
  for (int y = 0; y < height_; ++y) {
    // The surface's first row is the top; the bitmap's is the bottom.
    const uint8_t* row = px + static_cast<size_t>(height_ - 1 - y) * surface_->pitch;
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = row + x * 4;
      out.SetPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  SDL_UnlockSurface(surface_);
  return true;
}

}  // namespace platform
