#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Math.h"

namespace Plonq {

// The grey "material": the renderer has no shaders, so it greys on the CPU.
// A look is rasterised once at its native size, turned to grey pixels and
// kept as a texture bitmap for as long as the look table stays the same.
class M_GrayMaterial {
 public:
  static constexpr int kMaxSide = 256;

  // The texture id of the grey copy of a look ("" is a plain rectangle).
  int TextureFor(const std::string& look);
  // Luminance in red, green and blue; alpha kept.
  static platform::Color Gray(platform::Color c);

  size_t cachedCount() const { return textures_.size(); }

 private:
  int Build(const std::string& look);

  std::map<std::string, int> textures_;
  uint64_t lookVersion_ = 0;
};

}  // namespace Plonq
