/*
 * Masks a picture's alpha with a CPU buffer and shows the result as a registered texture. Create
 * keeps an untouched copy of the picture, flipped to bottom-up rows, and registers a bitmap of the
 * same size. Upload combines that copy with the buffer in a staging array and copies it into the
 * bitmap. Release undoes Create, and a new Create begins with it.
 */
#include "platform/render/AlphaBufferTexture.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/LookRasterizer.h"
#include "platform/render/LookTable.h"
#include "platform/render/TextureRegistry.h"

namespace platform {

AlphaBufferTexture::~AlphaBufferTexture() { Release(); }

bool AlphaBufferTexture::Create(const std::string& look, int width, int height) {
  if (width <= 0 || height <= 0) {
    Release();
    return false;
  }
  const Look* source = LookTable::Instance().Find(look);
  if (!source) {
    LookTable::Instance().ReportMissing(look);
    source = &LookRasterizer::MissingLook();
  }
  return Create(LookRasterizer::Rasterize(*source, width, height));
}

bool AlphaBufferTexture::Create(const RgbaImage& picture) {
  Release();
  // Negative sides count as 0 here, since converting them to size_t would give huge values.
  const size_t bytes = static_cast<size_t>(std::max(picture.width, 0)) * std::max(picture.height, 0) * 4;
  if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != bytes) return false;
  width_ = picture.width;
  height_ = picture.height;
  base_.resize(bytes);
  // The raster's first row is the top; the bitmap's is the bottom.
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                base_.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  bitmap_ = std::make_shared<Bitmap>(width_, height_);
  // Bitmap clamps oversized sides, so a differing size means the picture did not fit.
  if (bitmap_->width() != width_ || bitmap_->height() != height_) {
    Log::Warning("AlphaBufferTexture: picture too large");
    Release();
    return false;
  }
  bitmap_->CopyPixels(base_);
  id_ = TextureRegistry::Register(bitmap_);
  columnsFor_ = -1;
  return true;
}

void AlphaBufferTexture::Release() {
  // An id of -1 means nothing is registered, so a second Release skips this.
  if (id_ >= 0) TextureRegistry::Unregister(id_);
  id_ = -1;
  bitmap_.reset();
  base_.clear();
  staging_.clear();
  width_ = height_ = 0;
  // The column map depends on the picture's width as well as the buffer's, so the next picture
  // must rebuild it.
  columnsFor_ = -1;
}

bool AlphaBufferTexture::Upload(std::span<const uint8_t> alpha, int bufferWidth, int bufferHeight,
                                Mode mode) {
  if (!bitmap_) {
    Log::Warning("AlphaBufferTexture: upload without a texture");
    return false;
  }
  if (bufferWidth <= 0 || bufferHeight <= 0 ||
      alpha.size() != static_cast<size_t>(bufferWidth) * static_cast<size_t>(bufferHeight)) {
    Log::Warning("AlphaBufferTexture: the buffer's length is not its size");
    return false;
  }
  if (columnsFor_ != bufferWidth) {
    columns_.resize(static_cast<size_t>(width_));
    // Scales each column down to its buffer column: a buffer 4 wide under a picture 8 wide gives
    // 0,0,1,1,2,2,3,3. The 64-bit product cannot overflow where an int might.
    for (int x = 0; x < width_; ++x)
      columns_[static_cast<size_t>(x)] =
          std::min(bufferWidth - 1, static_cast<int>(static_cast<int64_t>(x) * bufferWidth / width_));
    columnsFor_ = bufferWidth;
  }
  staging_.resize(base_.size());
  for (int y = 0; y < height_; ++y) {
    const int by =
        std::min(bufferHeight - 1, static_cast<int>(static_cast<int64_t>(y) * bufferHeight / height_));
    const uint8_t* src = alpha.data() + static_cast<size_t>(by) * bufferWidth;
    const size_t rowStart = static_cast<size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      const size_t i = rowStart + static_cast<size_t>(x) * 4;
      const unsigned v = src[columns_[static_cast<size_t>(x)]];
      const unsigned k = mode == Mode::Multiply ? v : 255u - v;
      // Reads the untouched picture, not the last result, so uploads do not compound and a hidden
      // pixel can come back.
      staging_[i] = base_[i];
      staging_[i + 1] = base_[i + 1];
      staging_[i + 2] = base_[i + 2];
      // Adding 127 rounds to the nearest value: alpha 200 with k 128 gives 25727 / 255 = 100. With
      // k 255 the picture's alpha stays exactly as it was.
      staging_[i + 3] = static_cast<uint8_t>((base_[i + 3] * k + 127u) / 255u);
    }
  }
  bitmap_->CopyPixels(staging_);
  ++uploads_;
  return true;
}

Color AlphaBufferTexture::PixelAt(int x, int y) const {
  return bitmap_ ? bitmap_->GetPixel(x, y) : Color::clear();
}

}  // namespace platform
