/*
 * Splits marked-up text into runs of one style each. Parse scans for tags, ReadTag classifies what
 * stands between the brackets, and the value parsers decide whether a colour or size is usable.
 * Open colours and sizes are kept on stacks and bold as a depth count, from which the current
 * style is rebuilt after each applied tag. Whatever is not applied as a tag flows into the text
 * unchanged.
 */
#include "platform/render/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {
// Accepts '#' followed by exactly 6 or 8 hex digits, and leaves `out` alone on failure.
bool ParseHexColor(std::string_view v, Color& out) {
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  for (size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  // FromHex takes a C string, and a string_view need not end in a null, hence the copy.
  out = Color::FromHex(std::string(v).c_str());
  return true;
}

// Tries hex first and then the names, which must match exactly: "red" works, "Red" does not.
bool ParseColorValue(std::string_view v, Color& out) {
  // The length test keeps a lone quote from counting as both ends, which would make size() - 2
  // wrap around.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (ParseHexColor(v, out)) return true;
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named names[] = {{"white", {1, 1, 1, 1}},
                                {"black", {0, 0, 0, 1}},
                                {"red", {1, 0, 0, 1}},
                                {"green", {0, 0.5f, 0, 1}},
                                {"lime", {0, 1, 0, 1}},
                                {"blue", {0, 0, 1, 1}},
                                {"yellow", {1, 0.92f, 0.016f, 1}},
                                {"orange", {1, 0.647f, 0, 1}},
                                {"purple", {0.5f, 0, 0.5f, 1}},
                                {"cyan", {0, 1, 1, 1}},
                                {"magenta", {1, 0, 1, 1}},
                                {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  for (const Named& n : names)
    if (n.name == v) {
      out = n.color;
      return true;
    }
  return false;
}

bool ParseSize(std::string_view v, float& out) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole value must be a number, so "12" passes and "12px" fails. from_chars also reads "inf"
  // and "nan", which the finite test turns away.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 10000)
    return false;
  out = f;
  return true;
}

enum class TagKind { None, Color, Size, Bold };

struct Tag {
  TagKind kind = TagKind::None;
  bool closing = false;
  Color color;
  float size = 0;
};

// `body` is what stands between '<' and '>'.
Tag ReadTag(std::string_view body) {
  // The kind stays None unless the tag and its value are both understood, and Parse then keeps the
  // tag as text.
  Tag t;
  if (!body.empty() && body[0] == '/') {
    t.closing = true;
    body.remove_prefix(1);
    if (body == "color") t.kind = TagKind::Color;
    if (body == "size") t.kind = TagKind::Size;
    if (body == "b") t.kind = TagKind::Bold;
    return t;
  }
  if (body == "b") {
    t.kind = TagKind::Bold;
  } else if (body.starts_with("color=")) {
    if (ParseColorValue(body.substr(6), t.color)) t.kind = TagKind::Color;
  } else if (body.starts_with("size=")) {
    if (ParseSize(body.substr(5), t.size)) t.kind = TagKind::Size;
  }
  return t;
}
}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base, bool rich) {
  std::vector<TextRun> runs;
  if (!rich) {
    if (!text.empty()) runs.push_back({std::string(text), base});
    return runs;
  }
  // Closing a tag brings back the value around it: in "<size=20>a<size=30>b</size>c</size>", a is
  // 20, b is 30 and c is 20 again. Colour, size and bold are tracked apart, so their tags may also
  // cross.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  auto current = [&] {
    TextStyle s = base;
    if (!colors.empty()) {
      s.hasColor = true;
      s.color = colors.back();
    }
    if (!sizes.empty()) s.size = sizes.back();
    if (bold > 0) s.bold = true;
    return s;
  };
  // `pending` gathers text that shares `pendingStyle`; the style may change only after a flush, or
  // earlier text would take on the new look.
  std::string pending;
  TextStyle pendingStyle = current();
  auto flush = [&] {
    if (!pending.empty()) runs.push_back({std::move(pending), pendingStyle});
    // A moved-from string has no promised content, so it is emptied before reuse.
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // Takes the nearest '>', even past another '<'. In "a < b <b>x</b>" the first body is " b
      // <b", which is not understood, so that '<' becomes text and the scan goes on to find the
      // real <b>.
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        Tag tag = ReadTag(text.substr(i + 1, close - i - 1));
        bool applied = false;
        if (tag.kind != TagKind::None) {
          if (!tag.closing) {
            if (tag.kind == TagKind::Color) colors.push_back(tag.color);
            if (tag.kind == TagKind::Size) sizes.push_back(tag.size);
            if (tag.kind == TagKind::Bold) ++bold;
            applied = true;
          } else if (tag.kind == TagKind::Color && !colors.empty()) {
            colors.pop_back();
            applied = true;
          } else if (tag.kind == TagKind::Size && !sizes.empty()) {
            sizes.pop_back();
            applied = true;
          } else if (tag.kind == TagKind::Bold && bold > 0) {
            --bold;
            applied = true;
          }
        }
        if (applied) {
          TextStyle next = current();
          // A tag that changes nothing is still removed but does not split the run:
          // "<b>x<b>y</b></b>" gives the single bold run "xy".
          if (!(next == pendingStyle)) {
            flush();
            pendingStyle = next;
          }
          i = close + 1;
          continue;
        }
      }
    }
    // Only one character is consumed, so a tag starting inside a rejected one is still found.
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

// Goes through Parse so that it removes exactly the tags that drawing would remove.
std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (const TextRun& r : Parse(text, TextStyle{}, true)) out += r.text;
  return out;
}

}  // namespace platform
