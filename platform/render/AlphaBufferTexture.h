#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class Bitmap;
struct RgbaImage;

// A picture shown through the texture registry (a RawImage's or a sprite's texture id) whose alpha
// comes from an 8-bit buffer kept on the CPU: a cover erased by hand, a fade mask. The picture keeps
// its own colours; each upload multiplies its alpha by the buffer's value (or by 255 minus it), and
// only an upload bumps the bitmap's version, so the renderer sends the texture again only in frames
// in which the buffer changed.
class AlphaBufferTexture {
 public:
  enum class Mode {
    Multiply,  // 255 shows the picture, 0 hides it
    Inverse,   // 0 shows the picture, 255 hides it
  };

  AlphaBufferTexture() = default;
  ~AlphaBufferTexture();
  AlphaBufferTexture(const AlphaBufferTexture&) = delete;
  AlphaBufferTexture& operator=(const AlphaBufferTexture&) = delete;

  // Rasterises the sprite look at width x height pixels (an unknown name draws the missing-look
  // marker) and registers it, fully shown. False, with nothing registered, for an empty size.
  bool Create(const std::string& look, int width, int height);
  // The same from a picture whose row 0 is the top, as rasterised pictures are.
  bool Create(const RgbaImage& picture);
  // Unregisters the texture; id() is -1 afterwards.
  void Release();

  int id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t uploads() const { return uploads_; }

  // `alpha` holds bufferWidth x bufferHeight values, row 0 at the bottom. Every picture pixel takes
  // the value of the buffer pixel over it, so a buffer smaller than the picture scales up. False,
  // logged, with nothing changed, when there is no texture or the buffer's length is not its size.
  bool Upload(std::span<const uint8_t> alpha, int bufferWidth, int bufferHeight, Mode mode = Mode::Multiply);

  // A pixel as it is drawn now (row 0 at the bottom); clear outside the picture.
  Color PixelAt(int x, int y) const;

 private:
  std::vector<uint8_t> base_;     // the picture, RGBA, row 0 at the bottom
  std::vector<uint8_t> staging_;  // the next upload, reused
  std::vector<int> columns_;      // picture column -> buffer column, for the last buffer width
  int columnsFor_ = -1;
  std::shared_ptr<Bitmap> bitmap_;
  int id_ = -1;
  int width_ = 0, height_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace platform
