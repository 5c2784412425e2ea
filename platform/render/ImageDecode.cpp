/*
 * Turns encoded image bytes into a Bitmap: SDL_image decodes them, SDL converts the result to one
 * known pixel layout, and the copy loop flips the rows and scales each channel to 0..1. Both
 * surfaces are freed here, so the caller owns nothing but the returned bitmap.
 */
#include "platform/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"

namespace platform {

std::shared_ptr<Bitmap> DecodeImage(std::string_view bytes) {
  constexpr int kMaxSide = 4096;
  if (bytes.empty()) {
    Log::Warning("image: no bytes to decode");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw itself, also when decoding fails.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    Log::Warning(std::string("image: cannot decode: ") + IMG_GetError());
    return nullptr;
  }
  // RGBA32 means bytes in the order r, g, b, a on any endianness, which the p[0]..p[3] reads below
  // rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  std::shared_ptr<Bitmap> out;
  // Checked before the bitmap is allocated; out stays null and control still reaches the final
  // free.
  if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
    Log::Warning("image: " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + " is out of range");
  } else if (SDL_LockSurface(rgba) == 0) {
    out = std::make_shared<Bitmap>(rgba->w, rgba->h);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      // The image's first row is its top; the bitmap's is its bottom.
      const uint8_t* row = px + static_cast<size_t>(rgba->h - 1 - y) * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        const uint8_t* p = row + x * 4;
        out->SetPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
      }
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace platform
