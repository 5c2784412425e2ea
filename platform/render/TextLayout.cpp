/*
 * Turns a string into positioned pieces in two passes. Compute first cuts the parsed style runs
 * into word and space tokens and deals them out to lines, then joins neighbours of one style and
 * gives them x, y and sizes. Fonts come from FontCache once per size and weight, and every width
 * goes through MeasureWidth, so wrapping and placing use the same metrics with or without a font.
 * Layout puts a cache in front of Compute. The static buffers and cache have no lock, so calls
 * must stay on one thread.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/FontCache.h"
#include "platform/render/LruCache.h"
#include "platform/render/RichText.h"

namespace platform {
namespace {
// A face at one pixel size; `font` is null when no font could be opened.
struct Face {
  TTF_Font* font = nullptr;
  int px = 0;
  bool bold = false;
  float ascent = 0, height = 0, lineSkip = 0;
};

Face OpenFace(int px, bool bold) {
  Face f;
  f.px = px;
  f.bold = bold;
  f.font = FontCache::Get(px, bold);
  if (f.font) {
    f.ascent = static_cast<float>(TTF_FontAscent(f.font));
    f.height = static_cast<float>(TTF_FontHeight(f.font));
    // Takes the larger value because a font may report a line skip below its height, which would
    // let stacked lines overlap.
    f.lineSkip = static_cast<float>(std::max(TTF_FontLineSkip(f.font), TTF_FontHeight(f.font)));
  } else {
    // Estimates in proportion to the size: at 20 px the ascent is 18.6 and the height 23.4.
    f.ascent = 0.93f * px;
    f.height = f.lineSkip = 1.17f * px;
  }
  return f;
}

// Steps over UTF-8 continuation bytes (10xxxxxx) to the next character. The result is at least i +
// 1 even on malformed input, so loops built on it end. For the bytes C3 A9, index 0 gives 2.
size_t CodepointEnd(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

float MeasureWidth(const Face& f, std::string_view text) {
  if (text.empty()) return 0;
  // Without a font each code point counts as 0.55 of the size: five characters at 20 px are 55
  // wide.
  if (!f.font) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i = CodepointEnd(text, i)) ++n;
    return 0.55f * f.px * static_cast<float>(n);
  }
  static std::string scratch;  // TTF wants a terminated string
  scratch.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f.font, scratch.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

struct Item {
  std::string text;
  int face = 0;  // index into the face list
  bool hasColor = false;
  Color color;
  float width = 0;
  bool space = false;
};

constexpr float kSlack = 0.01f;  // float noise at the wrap edge
}  // namespace

int TextLayout::PixelSize(float size, float pixelsPerUnit) {
  float px = size * pixelsPerUnit;
  // NaN passes through a clamp unchanged and has no integer value, so it is caught first. The
  // inner clamp below then keeps lround's input small enough for an int: 12.5 becomes 13 before
  // the font limits apply.
  if (!std::isfinite(px)) return FontCache::kMinSize;
  return std::clamp(static_cast<int>(std::lround(std::clamp(px, 0.0f, 4096.0f))), FontCache::kMinSize,
                    FontCache::kMaxSize);
}

TextBlock TextLayout::Compute(std::string_view text, float fontSize, bool bold, bool rich, float maxWidth,
                              float pixelsPerUnit) {
  TextBlock block;
  if (text.empty()) return block;
  // A zero, negative, infinite or NaN width turns wrapping off; line breaks in the text still
  // count.
  const bool wrap = maxWidth > 0 && std::isfinite(maxWidth);

  std::vector<Face> faces;
  auto faceFor = [&](int px, bool b) {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i].px == px && faces[i].bold == b) return static_cast<int>(i);
    faces.push_back(OpenFace(px, b));
    return static_cast<int>(faces.size() - 1);
  };
  // Opened even if no run uses it, since empty lines take their height from this face.
  const int baseFace = faceFor(PixelSize(fontSize, pixelsPerUnit), bold);

  // Split into lines of words and spaces.
  std::vector<std::vector<Item>> lines(1);
  float x = 0;
  bool wrappedLine = false;  // the current line began at a wrap: leading spaces go
  auto newLine = [&](bool byWrap) {
    if (byWrap)
      while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
    lines.emplace_back();
    x = 0;
    wrappedLine = byWrap;
  };
  // Wrapping asks for a word on the line first, so an indent followed by a long word does not
  // leave a blank line behind.
  auto hasWord = [&] {
    for (const Item& it : lines.back())
      if (!it.space) return true;
    return false;
  };

  TextStyle baseStyle;
  baseStyle.size = fontSize;
  baseStyle.bold = bold;
  for (const TextRun& run : RichText::Parse(text, baseStyle, rich)) {
    int fi = faceFor(PixelSize(run.style.size, pixelsPerUnit), run.style.bold);
    // This reference stays valid through the run: faceFor, which may grow the vector, is not
    // called again until the next run.
    const Face& face = faces[fi];
    const std::string& s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      char ch = s[i];
      // Dropped, so "\r\n" makes a single break.
      if (ch == '\r') {
        ++i;
        continue;
      }
      if (ch == '\n') {
        newLine(false);
        ++i;
        continue;
      }
      // A token is a stretch of only blanks or only non-blanks within one run. A style change
      // inside a word therefore starts a new token, and a wrap can fall there.
      size_t j = i;
      bool space = ch == ' ' || ch == '\t';
      while (j < s.size() && s[j] != '\n' && s[j] != '\r' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
      std::string token = s.substr(i, j - i);
      i = j;
      if (space) {
        std::replace(token.begin(), token.end(), '\t', ' ');
        if (wrappedLine && lines.back().empty()) continue;
        // Spaces are added without a width test and may pass the edge; the next word then wraps,
        // and the second pass trims them.
        float w = MeasureWidth(face, token);
        lines.back().push_back({token, fi, run.style.hasColor, run.style.color, w, true});
        x += w;
        continue;
      }
      float w = MeasureWidth(face, token);
      // With maxWidth 100, x at 80 and a word of 30, 110 is over the edge and the word starts a
      // new line.
      if (wrap && x + w > maxWidth + kSlack && hasWord()) newLine(true);
      // A word wider than the line is cut between characters.
      while (wrap && x + w > maxWidth + kSlack && !token.empty()) {
        // Byte offsets of character ends, so a cut cannot split a UTF-8 sequence.
        std::vector<size_t> ends;
        for (size_t k = 0; k < token.size(); k = CodepointEnd(token, k))
          ends.push_back(CodepointEnd(token, k));
        size_t lo = 0, hi = ends.size();  // longest prefix that fits: ends[lo - 1]
        while (lo < hi) {
          // Rounds up so that lo = mid always makes progress: with lo 2 and hi 3, rounding down
          // would test 2 forever.
          size_t mid = (lo + hi + 1) / 2;
          if (x + MeasureWidth(face, std::string_view(token).substr(0, ends[mid - 1])) <= maxWidth + kSlack)
            lo = mid;
          else
            hi = mid - 1;
        }
        if (lo == 0 && hasWord()) {
          newLine(true);
          continue;
        }
        // Takes one character even when none fits, or the loop would not advance. "abc" in a width
        // below one glyph becomes three lines.
        size_t cut = ends[std::max<size_t>(lo, 1) - 1];
        // Nothing would be left to move down, so the token stays whole on this line, even if it is
        // a single character wider than the limit.
        if (cut >= token.size()) break;
        std::string head = token.substr(0, cut);
        float hw = MeasureWidth(face, head);
        lines.back().push_back({head, fi, run.style.hasColor, run.style.color, hw, false});
        token.erase(0, cut);
        // The loop tests the remainder afresh. Twenty characters of 11 px in a width of 100 give
        // lines of 9, 9 and 2.
        w = MeasureWidth(face, token);
        newLine(true);
      }
      if (token.empty()) continue;
      lines.back().push_back({token, fi, run.style.hasColor, run.style.color, w, false});
      x += w;
    }
  }

  // Merge neighbours of one style into pieces and place them.
  float top = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    auto& items = lines[li];
    while (!items.empty() && items.back().space) items.pop_back();
    // Marks where this line's pieces begin, so merging never reaches back into the line above.
    const size_t firstPiece = block.pieces.size();
    for (const Item& it : items) {
      if (block.pieces.size() > firstPiece) {
        TextPiece& last = block.pieces.back();
        const Face& lf = faces[it.face];
        // The colour matters only when it is set; without one, both pieces use the caller's
        // default.
        if (last.pixelSize == lf.px && last.bold == lf.bold && last.hasColor == it.hasColor &&
            (!it.hasColor || last.color == it.color)) {
          last.text += it.text;
          continue;
        }
      }
      TextPiece p;
      p.text = it.text;
      p.pixelSize = faces[it.face].px;
      p.bold = faces[it.face].bold;
      p.hasColor = it.hasColor;
      p.color = it.color;
      p.line = static_cast<int>(li);
      block.pieces.push_back(std::move(p));
    }
    float ascent = 0, descent = 0, skip = 0;
    float lx = 0;
    for (size_t k = firstPiece; k < block.pieces.size(); ++k) {
      TextPiece& p = block.pieces[k];
      // Each piece's face was opened in the first pass, so this lookup adds none and references
      // into faces hold.
      const Face& f = faces[faceFor(p.pixelSize, p.bold)];
      p.x = lx;
      // Measured again after merging, because kerning across the joins can make the whole differ
      // from the sum of its tokens.
      p.width = MeasureWidth(f, p.text);
      p.height = f.height;
      lx += p.width;
      ascent = std::max(ascent, f.ascent);
      // Ascent and descent are maximised apart, since the tallest rise and the deepest drop may
      // come from different faces.
      descent = std::max(descent, f.height - f.ascent);
      skip = std::max(skip, f.lineSkip);
    }
    if (block.pieces.size() == firstPiece) {
      const Face& f = faces[baseFace];
      ascent = f.ascent;
      descent = f.height - f.ascent;
      skip = f.lineSkip;
    }
    for (size_t k = firstPiece; k < block.pieces.size(); ++k) {
      TextPiece& p = block.pieces[k];
      const Face& f = faces[faceFor(p.pixelSize, p.bold)];
      // Puts all pieces on one baseline: with ascents of 18.6 and 9.3, the smaller piece moves
      // down by 9.3.
      p.y = top + (ascent - f.ascent);
    }
    TextLine line;
    line.width = lx;
    line.height = std::max(skip, ascent + descent);
    block.lines.push_back(line);
    block.width = std::max(block.width, lx);
    top += line.height;
  }
  block.height = top;
  return block;
}

std::shared_ptr<const TextBlock> TextLayout::Layout(std::string_view text, float fontSize, bool bold,
                                                    bool rich, float maxWidth, float pixelsPerUnit) {
  static LruCache<std::shared_ptr<const TextBlock>> cache(1024, 1024);
  static std::string key;
  key.assign(text);
  key.push_back('\x1f');
  char params[96];
  // Holds every setting that affects the result. The font generation keeps blocks measured with
  // earlier fonts from being found. The longest output is 57 characters: three floats of 13, an
  // int of 11, two flags and five bars.
  std::snprintf(params, sizeof params, "%.7g|%d|%d|%.7g|%.7g|%d", static_cast<double>(fontSize), bold ? 1 : 0,
                rich ? 1 : 0, static_cast<double>(maxWidth), static_cast<double>(pixelsPerUnit),
                FontCache::generation());
  key += params;
  // Callers share ownership, so a block they hold outlives its removal from the cache.
  if (auto* hit = cache.Find(key)) return *hit;
  auto block =
      std::make_shared<const TextBlock>(Compute(text, fontSize, bold, rich, maxWidth, pixelsPerUnit));
  cache.Insert(key, block);
  return block;
}

}  // namespace platform
