/*
 * Makes grey texture copies of looks on the CPU and caches their ids by look name. TextureFor
 * first drops the cache if the look table has changed, then answers a stored id or has Build
 * rasterise, grey and register a new bitmap.
 */
#include "helpers/display/M_GrayMaterial.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/Bitmap.h"
#include "platform/render/LookRasterizer.h"
#include "platform/render/LookTable.h"
#include "platform/render/TextureRegistry.h"

namespace Plonq {

using platform::Color;

Color M_GrayMaterial::Gray(Color c) {
  // The weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes 0.299 in all
  // three channels.
  const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {y, y, y, c.a};
}

int M_GrayMaterial::TextureFor(const std::string& look) {
  auto& table = platform::LookTable::Instance();
  if (table.version() != lookVersion_) {
    // Unregister before clearing, because the map holds the ids needed to release the old
    // textures.
    for (auto& [name, id] : textures_) platform::TextureRegistry::Unregister(id);
    textures_.clear();
    lookVersion_ = table.version();
  }
  auto it = textures_.find(look);
  // A cached id counts only while the registry still knows it; otherwise the look is built again
  // and the entry overwritten.
  if (it != textures_.end() && platform::TextureRegistry::Get(it->second)) return it->second;
  const int id = Build(look);
  textures_[look] = id;
  return id;
}

int M_GrayMaterial::Build(const std::string& look) {
  auto& table = platform::LookTable::Instance();
  platform::Look plain;
  const platform::Look* source = &plain;
  if (!look.empty()) {
    source = table.Find(look);
    // An unknown look draws as the missing-look marker; its grey copy does too.
    if (!source) source = &platform::LookRasterizer::MissingLook();
  }
  const platform::Vec2 native = source->nativeSize;
  // Each side is rounded and limited on its own: 300 x 100 becomes 256 x 100, and a size of 0
  // becomes 1 so the bitmap is never empty.
  const int w = std::clamp(static_cast<int>(std::lround(native.x)), 1, kMaxSide);
  const int h = std::clamp(static_cast<int>(std::lround(native.y)), 1, kMaxSide);
  platform::RgbaImage img = platform::LookRasterizer::Rasterize(*source, w, h);
  auto bitmap = std::make_shared<platform::Bitmap>(img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      // The raster's first row is the top; the bitmap's is the bottom.
      bitmap->SetPixel(x, img.height - 1 - y, Gray(img.At(x, y)));
  return platform::TextureRegistry::Register(std::move(bitmap));
}

}  // namespace Plonq
