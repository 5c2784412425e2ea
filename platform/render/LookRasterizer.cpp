/*
 * Draws a Look in software onto a float canvas and rounds the result to 8-bit RGBA. Rasterize
 * starts Paint on a quad that fills the canvas; Paint draws the shape, recurses into the layers,
 * then adds the label. Shapes are signed distances in pixels, negative inside, which PaintShape
 * turns into edge coverage, outline and fill. Shape and text pixels alike reach the canvas through
 * Canvas::Over. Positions are relative to the canvas middle with y up, while canvas rows run down,
 * hence the sign flips on y.
 */
#include "platform/render/LookRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/FontCache.h"

namespace platform {
namespace {
// Straight-alpha float pixels, row 0 at the top.
struct Canvas {
  int w, h;
  std::vector<float> px;  // r, g, b, a
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}

  // Source-over blending for colours not multiplied by alpha, so the weighted sum is divided by
  // the new alpha. Half-covered opaque white over opaque black gives sa 0.5, da 0.5, oa 1 and grey
  // 0.5. The early return for sa <= 0 also keeps oa above zero.
  void Over(int x, int y, Color c, float coverage) {
    float sa = c.a * coverage;
    if (sa <= 0 || x < 0 || y < 0 || x >= w || y >= h) return;
    float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
    float da = d[3] * (1 - sa);
    float oa = sa + da;
    d[0] = (c.r * sa + d[0] * da) / oa;
    d[1] = (c.g * sa + d[1] * da) / oa;
    d[2] = (c.b * sa + d[2] * da) / oa;
    d[3] = oa;
  }
};

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Distance to a box whose corners have radius r; r = 0 gives sharp corners. With half (50, 50), r
// 10 and p (50, 0), q is (10, -40), so the result is 10 + 0 - 10 = 0, exactly on the edge.
float BoxDistance(Vec2 p, Vec2 half, float r) {
  Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// An approximation: the implicit ellipse value divided by its gradient length, which is accurate
// near the edge, where anti-aliasing needs it. At the centre the gradient vanishes, so the smaller
// radius is returned as the depth.
float EllipseDistance(Vec2 p, Vec2 ab) {
  float k0 = Length({p.x / ab.x, p.y / ab.y});
  float k1 = Length({p.x / (ab.x * ab.x), p.y / (ab.y * ab.y)});
  if (k1 < 1e-6f) return -std::min(ab.x, ab.y);
  return k0 * (k0 - 1.0f) / k1;
}

// Keeps the smallest squared distance to any edge and flips the sign for each edge that a
// horizontal ray from p crosses, so an odd number of crossings means inside. It reads v[0], so the
// polygon must not be empty.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  float d = Vec2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    Vec2 b = w - e * std::clamp(Vec2::Dot(w, e) / Vec2::Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Vec2::Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<Vec2> PolygonOf(const Look& look, Vec2 size) {
  std::vector<Vec2> unit;
  switch (look.shape) {
    case Look::Shape::Triangle:
      unit = {{0, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
      break;
    case Look::Shape::Diamond:
      unit = {{0, 0.5f}, {-0.5f, 0}, {0, -0.5f}, {0.5f, 0}};
      break;
    case Look::Shape::Star: {
      int n = std::clamp(look.points, 3, 32);
      for (int i = 0; i < 2 * n; ++i) {
        // Starts at the top and steps by pi / n, alternating outer and inner vertices: 5 points
        // give 10 vertices, 36 degrees apart.
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = (i % 2 == 0) ? 0.5f : 0.5f * look.innerRatio;
        unit.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    default:
      break;
  }
  // The rotation happens in the unit square, before scaling by size, so in a quad that isn't
  // square the turned shape is also stretched.
  float rad = look.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  for (Vec2& v : unit) v = Vec2{(v.x * cs - v.y * sn) * size.x, (v.x * sn + v.y * cs) * size.y};
  return unit;
}

// Signed distance in pixels (negative inside), and the extents used for the highlight.
float ShapeDistance(const Look& look, Vec2 p, Vec2 size, const std::vector<Vec2>& poly) {
  Vec2 half = size * 0.5f;
  float minHalf = std::min(half.x, half.y);
  switch (look.shape) {
    case Look::Shape::Rect:
      return BoxDistance(p, half, 0);
    case Look::Shape::RoundRect:
      // radius is a share of the smaller side, and 2 * minHalf is that side: 0.25 of 100 pixels is
      // 25. The cap at half the side stops opposite corners from overlapping.
      return BoxDistance(p, half, std::min(look.radius * 2 * minHalf, minHalf));
    case Look::Shape::Circle:
      return Length(p) - minHalf;
    case Look::Shape::Ellipse:
      return EllipseDistance(p, half);
    case Look::Shape::Ring: {
      float len = Length(p);
      // The larger of two distances intersects the outer disc with the outside of the hole. For
      // minHalf 50 and thickness 0.3 the hole's radius is 35.
      return std::max(len - minHalf, minHalf * (1 - look.thickness) - len);
    }
    case Look::Shape::Triangle:
    case Look::Shape::Diamond:
    case Look::Shape::Star:
      return PolygonDistance(p, poly);
  }
  return 0;
}

Vec2 ShapeExtents(const Look& look, Vec2 size) {
  if (look.shape == Look::Shape::Circle || look.shape == Look::Shape::Ring) {
    float m = std::min(size.x, size.y) * 0.5f;
    return {m, m};
  }
  return size * 0.5f;
}

// Pixel centre (x, y) of the canvas, relative to its middle, y up.
Vec2 PixelCenter(const Canvas& c, int x, int y) { return {x + 0.5f - c.w * 0.5f, c.h * 0.5f - (y + 0.5f)}; }

void PaintShape(Canvas& c, const Look& look, Vec2 center, Vec2 size) {
  // Besides skipping invisible shapes, this keeps ext above zero for the gradient and shine
  // divisions below.
  if (size.x < 0.5f || size.y < 0.5f) return;
  const auto poly = PolygonOf(look, size);
  const Vec2 ext = ShapeExtents(look, size);
  // At least one pixel, so small shapes keep a visible outline: 0.08 of 10 pixels would be 0.8.
  const float ow = look.outline ? std::max(1.0f, look.outlineWidth * std::min(size.x, size.y)) : 0.0f;
  const Vec2 shineCenter{-0.32f * ext.x, 0.4f * ext.y};
  const Vec2 shineRadius{0.42f * ext.x, 0.26f * ext.y};
  // Only pixels around the quad are visited, with a one-pixel margin for soft edges, clipped to
  // the canvas.
  int x0 = std::max(0, static_cast<int>(std::floor(c.w * 0.5f + center.x - size.x * 0.5f)) - 1);
  int x1 = std::min(c.w - 1, static_cast<int>(std::ceil(c.w * 0.5f + center.x + size.x * 0.5f)) + 1);
  int y0 = std::max(0, static_cast<int>(std::floor(c.h * 0.5f - center.y - size.y * 0.5f)) - 1);
  int y1 = std::min(c.h - 1, static_cast<int>(std::ceil(c.h * 0.5f - center.y + size.y * 0.5f)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 p = PixelCenter(c, x, y) - center;
      float d = ShapeDistance(look, p, size, poly);
      // A one-pixel ramp centred on the edge: d = -0.5 is fully covered, 0 is half, 0.5 is empty.
      float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cov <= 0) continue;
      Color fill = look.color;
      if (look.gradient)
        fill =
            Color::Lerp(look.gradientTop, look.gradientBottom, mathf::Clamp01((ext.y - p.y) / (2 * ext.y)));
      if (look.shine > 0) {
        Vec2 q{(p.x - shineCenter.x) / shineRadius.x, (p.y - shineCenter.y) / shineRadius.y};
        float hl = mathf::Clamp01(1.0f - Length(q));
        hl = hl * hl * (3 - 2 * hl);
        // White takes the fill's alpha so that the highlight changes colour but not opacity.
        Color white{1, 1, 1, fill.a};
        fill = Color::Lerp(fill, white, look.shine * hl);
      }
      Color col = fill;
      // The outline lies inside the shape. With ow 8, d = -4 is pure outline, -8 an even mix and
      // -9 pure fill.
      if (look.outline) col = Color::Lerp(look.outlineColor, fill, std::clamp(0.5f - (d + ow), 0.0f, 1.0f));
      c.Over(x, y, col, cov);
    }
}

// Blends a surface with its top-left pixel at (left, top). The caller keeps ownership of s; only
// the converted copy is freed here.
void Stamp(Canvas& c, SDL_Surface* s, int left, int top) {
  if (!s) return;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return;
  for (int y = 0; y < conv->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
    for (int x = 0; x < conv->w; ++x) {
      const uint8_t* p = row + x * 4;
      if (p[3] == 0) continue;
      // The pixel's alpha goes in as coverage, so the colour's own alpha must be 1 or it would
      // count twice.
      c.Over(left + x, top + y, Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, p[3] / 255.0f);
    }
  }
  SDL_FreeSurface(conv);
}

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void PaintLabel(Canvas& c, const Look& look, Vec2 center, Vec2 size) {
  if (look.label.empty() || size.y < 2) return;
  int px = std::max(1, static_cast<int>(std::lround(look.labelSize * size.y)));
  TTF_Font* font = FontCache::Get(px, look.labelBold);
  if (!font) return;
  // Shrink once to fit the width with a small margin.
  int w = 0, h = 0;
  const float maxW = 0.92f * size.x;
  if (TTF_SizeUTF8(font, look.label.c_str(), &w, &h) == 0 && w > maxW) {
    // Scales the font size by the overflow: size 48 measuring 184 wide against a maxW of 92
    // becomes 24. The result isn't measured again.
    px = std::max(1, static_cast<int>(std::floor(px * maxW / w)));
    font = FontCache::Get(px, look.labelBold);
    if (!font) return;
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, look.label.c_str(), ToSdl(look.labelColor));
  if (!text) return;
  int left = static_cast<int>(std::lround(c.w * 0.5f + center.x - text->w * 0.5f));
  int top = static_cast<int>(std::lround(c.h * 0.5f - center.y - text->h * 0.5f));
  if (look.labelOutline) {
    int o = std::max(1, px / 12);
    // The plain text is already rendered by now. The outline goes back to 0 right after the rim,
    // because the font comes from a cache and the setting would stay on it.
    TTF_SetFontOutline(font, o);
    SDL_Surface* rim = TTF_RenderUTF8_Blended(font, look.label.c_str(), ToSdl(look.labelOutlineColor));
    TTF_SetFontOutline(font, 0);
    if (rim) {
      // The rim extends o pixels beyond the text on each side, so it starts o further up and left
      // to stay aligned.
      Stamp(c, rim, left - o, top - o);
      SDL_FreeSurface(rim);
    }
  }
  Stamp(c, text, left, top);
  SDL_FreeSurface(text);
}

// Layer offset and scale are relative to this quad: in a 100-pixel quad, offset 0.25 moves the
// centre by 25 and scale 0.5 gives 50 pixels. The label comes last, so layers can't cover it.
void Paint(Canvas& c, const Look& look, Vec2 center, Vec2 size) {
  PaintShape(c, look, center, size);
  for (const Look::Layer& layer : look.layers)
    Paint(c, layer.look, center + Vec2{layer.offset.x * size.x, layer.offset.y * size.y},
          {layer.scale.x * size.x, layer.scale.y * size.y});
  PaintLabel(c, look, center, size);
}
}  // namespace

Color RgbaImage::At(int x, int y) const {
  // Coordinates outside the picture read as clear.
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

RgbaImage LookRasterizer::Rasterize(const Look& look, int width, int height) {
  RgbaImage img;
  img.width = std::clamp(width, 1, kMaxSide);
  img.height = std::clamp(height, 1, kMaxSide);
  Canvas c(img.width, img.height);
  Paint(c, look, {0, 0}, {static_cast<float>(img.width), static_cast<float>(img.height)});
  img.pixels.resize(c.px.size());
  for (size_t i = 0; i < c.px.size(); ++i)
    img.pixels[i] = static_cast<uint8_t>(std::lround(mathf::Clamp01(c.px[i]) * 255.0f));
  return img;
}

const Look& LookRasterizer::MissingLook() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const Look missing = [] {
    Look l;
    l.shape = Look::Shape::Rect;
    l.color = Color{1, 0, 1, 0.15f};
    l.outline = true;
    l.outlineColor = Color{1, 0, 1, 1};
    l.outlineWidth = 0.1f;
    return l;
  }();
  return missing;
}

}  // namespace platform
