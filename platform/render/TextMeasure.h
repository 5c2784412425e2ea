#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace platform {

// Size in pixels of a text block drawn at `fontSize` pixels, rich-text tags
// excluded; works without a display. With maxWidth > 0 the text wraps there.
class TextMeasure {
 public:
  static Vec2 Measure(const std::string& text, float fontSize, bool bold = false, float maxWidth = 0,
                      bool richText = true);
};

}  // namespace platform
