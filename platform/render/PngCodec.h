#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Bitmap;

// Pictures in memory: decoding downloaded or cached image bytes into a Bitmap and writing a Bitmap
// as PNG bytes. Never throws; failures log and yield nothing.
class PngCodec {
 public:
  // PNG (or another format the image library reads) into an RGBA bitmap; null when the bytes are
  // not a picture or are larger than `maxPixels`.
  static std::shared_ptr<Bitmap> Decode(std::string_view bytes, long long maxPixels = 4096LL * 4096LL);
  static std::optional<std::string> Encode(const Bitmap& bitmap);
};

}  // namespace platform
