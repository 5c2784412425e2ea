#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// The style of a stretch of text. `size` is in the caller's units (screen
// pixels or world units); a colour tag sets `hasColor`.
struct TextStyle {
  float size = 0;
  bool bold = false;
  bool hasColor = false;
  Color color = Color::white();
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

// The rich-text subset: <color=#RRGGBB[AA]> (or a colour name), <size=N>,
// <b>, each closed by </color>, </size>, </b>, nesting freely. A tag that is
// not understood, or a closing tag with nothing open, stays as literal text.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base, bool rich = true);
  // The text without its tags.
  static std::string Strip(std::string_view text);
};

}  // namespace platform
