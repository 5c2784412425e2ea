#pragma once
#include <memory>
#include <string_view>

namespace platform {

class Bitmap;

// Decodes PNG or JPEG bytes into a bitmap; null (with a log) when they are not a readable image or
// the image is larger than 4096 pixels on a side.
std::shared_ptr<Bitmap> DecodeImage(std::string_view bytes);

}  // namespace platform
