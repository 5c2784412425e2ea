#include "platform/render/OffscreenFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"
#include "platform/render/FrameDrawer.h"

namespace platform {

OffscreenFrame::OffscreenFrame(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log::Error(std::string("offscreen frame: cannot create a surface: ") + SDL_GetError());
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
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenFrame::Render(const DrawList& list, const FrameView& view) {
  if (!ok()) return false;
  drawer_->Draw(list, view);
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

}  // namespace platform
