#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/TextureRegistry.h"

namespace platform {

// A CPU-side RGBA8 image, straight alpha. Pixel (x, y) has its origin at the
// lower-left corner with y up, like the rest of the screen; row 0 of
// `pixels()` is the bottom row. Every change bumps `version()`, which tells
// the renderer to upload it again.
class Bitmap {
 public:
  Bitmap(int width, int height, Color fill = Color::clear());

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }

  void Fill(Color c);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the bitmap: ignored, and clear colour when read.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Replaces every pixel at once from RGBA bytes in the same order as pixels(). False, with nothing
  // changed, when the length is not width x height x 4.
  bool CopyPixels(std::span<const uint8_t> rgba);

  // Clears the alpha of every pixel whose centre is within `radius` of
  // `center` (pixel units). Returns how many pixels were newly cleared.
  int EraseCircle(Vec2 center, float radius);
  // The same brush dragged from `from` to `to`.
  int EraseLine(Vec2 from, Vec2 to, float radius);

  // Pixels with alpha 0, and their share of all pixels (0..1).
  int clearedPixels() const { return cleared_; }
  float RevealedShare() const;

 private:
  uint8_t& AlphaAt(int x, int y) { return pixels_[(static_cast<size_t>(y) * width_ + x) * 4 + 3]; }
  // Clears every pixel in the box whose centre `inside` accepts.
  template <class Inside>
  int EraseWhere(int x0, int y0, int x1, int y1, Inside inside);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  int cleared_ = 0;
  uint64_t version_ = 1;
};

}  // namespace platform
