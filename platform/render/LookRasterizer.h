#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Look.h"

namespace platform {

// An RGBA8 picture, straight alpha, row 0 at the top (the order textures and
// PNG files use).
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  Color At(int x, int y) const;
};

// Turns a look into pixels: anti-aliased shapes from distance functions,
// then layers, then the label (through the game's font).
class LookRasterizer {
 public:
  static constexpr int kMaxSide = 2048;
  static RgbaImage Rasterize(const Look& look, int width, int height);
  // What a missing sprite name shows: a magenta outline.
  static const Look& MissingLook();
};

}  // namespace platform
