/*
 * Expands numbered placeholders in one pass from left to right. Argument text goes straight to the
 * output and is not scanned again, so braces inside an argument stay as they are.
 */
#include "framework/utils/PDebug.h"

namespace Corlane {

std::string PDebug::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}".
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    std::string_view inside = format.substr(i + 1, close - i - 1);
    const size_t option = inside.find_first_of(":,");
    std::string_view digits = inside.substr(0, option);
    size_t index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole index must parse and exist: with two arguments, "{2}" and "{x}" are copied
    // unchanged.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index >= args.size()) {
      out.append(format.substr(i, close - i + 1));
    } else {
      out += args[index];
    }
    i = close;
  }
  return out;
}

}  // namespace Corlane
