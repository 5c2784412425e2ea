/*
 * Turns image bytes into a Bitmap and a Bitmap into PNG bytes, passing through an RGBA32 SDL
 * surface both ways. Decode lets SDL_image read the bytes, converts the result to RGBA32 and
 * copies it pixel by pixel. Encode copies rows into a surface and saves it through a write-only
 * SDL_RWops whose callbacks append to a local string. Both flip the rows, because surfaces run
 * from the top and bitmaps from the bottom.
 */
#include "platform/render/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"

namespace platform {
namespace {

// Finds its target string through data1, which Encode sets before saving. SDL2 expects the number
// of items written, not bytes, and a smaller number than `count` would read as a failed write.
size_t AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

// The stream can only be appended to: -1 is SDL's answer for an unknown size and for a failed
// seek.
Sint64 NoSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees only the SDL_RWops itself; the string belongs to Encode and outlives the stream.
int CloseWriter(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::shared_ptr<Bitmap> PngCodec::Decode(std::string_view bytes, long long maxPixels) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 hands `rw` to SDL_image, which closes it on success and on failure, so no path below
  // frees it.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) {
    Log::Warning(std::string("picture: the bytes are not a picture (") + IMG_GetError() + ")");
    return nullptr;
  }
  std::shared_ptr<Bitmap> out;
  // Widening before the multiplication keeps the product from overflowing an int, as 65536x65536
  // would. A picture of exactly `maxPixels` is accepted.
  if (static_cast<long long>(loaded->w) * loaded->h > maxPixels || loaded->w <= 0 || loaded->h <= 0) {
    Log::Warning("picture: " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) + " is too large");
  } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
    out = std::make_shared<Bitmap>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      // Bitmaps count rows from the bottom.
      const uint8_t* row = base + static_cast<size_t>(rgba->h - 1 - y) * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        const uint8_t* p = row + x * 4;
        out->SetPixel(x, y, Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  SDL_FreeSurface(loaded);
  return out;
}

std::optional<std::string> PngCodec::Encode(const Bitmap& bitmap) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, bitmap.width(), bitmap.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::nullopt;
  SDL_LockSurface(surface);
  // Bitmap rows are packed with no gap, while surface rows are `pitch` bytes apart, so the two
  // sides step by different amounts.
  const size_t rowBytes = static_cast<size_t>(bitmap.width()) * 4;
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* src = bitmap.pixels().data() + static_cast<size_t>(y) * rowBytes;
    // With height 3, bitmap row 0 lands in surface row 2 and row 2 in surface row 0.
    auto* dst = static_cast<uint8_t*>(surface->pixels) +
                static_cast<size_t>(bitmap.height() - 1 - y) * surface->pitch;
    std::memcpy(dst, src, rowBytes);
  }
  SDL_UnlockSurface(surface);
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = false;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = NoSize;
    rw->seek = NoSeek;
    rw->read = NoRead;
    rw->write = AppendToString;
    rw->close = CloseWriter;
    rw->hidden.unknown.data1 = &out;
    ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
  }
  SDL_FreeSurface(surface);
  if (!ok) {
    Log::Warning(std::string("picture: cannot write PNG (") + IMG_GetError() + ")");
    return std::nullopt;
  }
  return out;
}

}  // namespace platform
