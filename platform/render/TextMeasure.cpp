/*
 * Takes a text's size from the cached layout block at one pixel per unit, so measuring wraps as
 * layout does.
 */
#include "platform/render/TextMeasure.h"

#include "platform/render/TextLayout.h"

namespace platform {

Vec2 TextMeasure::Measure(const std::string& text, float fontSize, bool bold, float maxWidth, bool richText) {
  auto block = TextLayout::Layout(text, fontSize, bold, richText, maxWidth, 1);
  return {block->width, block->height};
}

}  // namespace platform
