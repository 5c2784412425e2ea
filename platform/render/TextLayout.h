#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// One stretch of one style on one line. x is from the start of its line,
// y from the top of the block (downwards), all in pixels.
struct TextPiece {
  std::string text;
  int pixelSize = 0;
  bool bold = false;
  bool hasColor = false;
  Color color;
  float x = 0, y = 0, width = 0, height = 0;
  int line = 0;
};

struct TextLine {
  float width = 0;
  float height = 0;
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  std::vector<TextLine> lines;
  float width = 0, height = 0;
};

// Breaks (rich) text into lines of styled pieces with the game's font. Sizes
// (fontSize and <size=N>) are in the caller's units, turned into pixels by
// `pixelsPerUnit`; `maxWidth` (pixels) > 0 wraps at spaces, or inside a word
// that is wider than a line. Without a usable font the metrics are estimated.
class TextLayout {
 public:
  // Cached (LRU): the same text and settings give the same block.
  static std::shared_ptr<const TextBlock> Layout(std::string_view text, float fontSize, bool bold, bool rich,
                                                 float maxWidth, float pixelsPerUnit = 1);
  static TextBlock Compute(std::string_view text, float fontSize, bool bold, bool rich, float maxWidth,
                           float pixelsPerUnit = 1);
  // The pixel size a size in caller units rounds to.
  static int PixelSize(float size, float pixelsPerUnit);
};

}  // namespace platform
