/*
 * Fills numbered placeholders in a stored template and shows the result in the node's UI text.
 * SetText stores and shows the template; SetData fills it without changing it, so it can be called
 * again with new values. SetValue bypasses the template.
 */
#include "helpers/zell/components/entities/Text.h"

#include "platform/ui/Text.h"

namespace Zell::Entities {

void Text::SetValue(const std::string& value) {
  if (platform::Text* t = components.text.get()) t->setText(value);
}

void Text::SetText(const std::string& p) {
  parameter = p;
  SetValue(parameter);
}

void Text::SetData(const std::vector<int32_t>& parameters) {
  std::vector<std::string> texts;
  texts.reserve(parameters.size());
  for (int32_t v : parameters) texts.push_back(std::to_string(v));
  SetData(texts);
}

void Text::SetData(const std::vector<std::string>& parameters) { SetValue(Fill(parameter, parameters)); }

std::string Text::Fill(const std::string& pattern, const std::vector<std::string>& parameters) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '^') {
      size_t end = i + 1;
      while (end < pattern.size() && end - i <= 10 && pattern[end] >= '0' && pattern[end] <= '9') ++end;
      // The longest run of digits that names a parameter.
      for (size_t len = end - i - 1; len > 0; --len) {
        const unsigned long n = std::stoul(pattern.substr(i + 1, len));
        if (n >= 1 && n <= parameters.size()) {
          out += parameters[n - 1];
          // Moves past the placeholder in the pattern only, so a ^1 inside an inserted value is
          // not expanded.
          i += 1 + len;
          goto next;
        }
      }
    }
    // A caret with no matching parameter, such as ^0, is copied as ordinary text.
    out += pattern[i++];
  next:;
  }
  return out;
}

}  // namespace Zell::Entities
