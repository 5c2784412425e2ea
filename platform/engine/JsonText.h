#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace platform {

// Parsing of JSON text from files and replies with a bound on nesting. The parser itself keeps its own
// stack, but copying, comparing and writing a parsed value recurse once per level: a file of a few
// hundred kilobytes of nested arrays would overflow the thread's stack. Every reader of outside text
// parses through here.
class JsonText {
 public:
  // Far deeper than any settings file, table, save or reply of the game.
  static constexpr int kMaxDepth = 64;

  // The deepest nesting of arrays and objects in `text`, texts inside strings not counted; counting
  // stops at `limit` + 1, so a hostile text costs no more than reading it once.
  static int Depth(std::string_view text, int limit = kMaxDepth) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          inString = false;
        }
        continue;
      }
      if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (++depth > deepest && (deepest = depth) > limit) break;
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      }
    }
    return deepest;
  }

  // The parsed value, or a discarded one (is_discarded()) when the text is not JSON or is nested
  // deeper than kMaxDepth; the second case is logged as a warning naming `what` (the file or reply).
  template <class Json = nlohmann::json>
  static Json Parse(std::string_view text, std::string_view what) {
    if (Depth(text) > kMaxDepth) {
      Log::Warning(std::string(what) + ": JSON nested deeper than " + std::to_string(kMaxDepth) +
                   " levels is refused");
      return Json(Json::value_t::discarded);
    }
    return Json::parse(text.begin(), text.end(), nullptr, false);
  }
};

}  // namespace platform
