/*
 * Paints one frame of draw commands through an SDL renderer. Draw stores the view, clears the
 * target and passes each command to DrawCommand, which rejects invisible ones, sets the clip and
 * works out the placement for DrawQuad and DrawText. Those fetch textures from the look, text and
 * bitmap caches and finish in Copy, a plain rectangle fill, or a triangle fan sent by Submit. The
 * view, frame rectangle and current clip are shared members that Draw sets up first, so the
 * private drawing methods rely on running inside it. Keys, vertices and polygons are built in
 * reused scratch members, which rules out nested or concurrent Draw calls on one drawer.
 */
#include "platform/render/FrameDrawer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FillShape.h"
#include "platform/render/FontCache.h"
#include "platform/render/LookRasterizer.h"
#include "platform/render/LookTable.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureRegistry.h"

namespace platform {
namespace {
// Bounds of the texture caches: a board and its panels fit many times over.
constexpr size_t kMaxLookTextures = 768;
// The count and the byte limit work together: a 256x256 look takes 256 KiB, so 384 of them fill
// these 96 MiB well before the count reaches 768.
constexpr size_t kMaxLookBytes = size_t{96} << 20;
constexpr size_t kMaxTextTextures = 512;
constexpr size_t kMaxTextBytes = size_t{48} << 20;
constexpr int kMaxTextureSide = 8192;
constexpr float kDefaultFontPixels = 14;

// Clamps first, so an out-of-range colour saturates instead of wrapping in the byte; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The share of a line's spare width that goes to its left: 0 puts the line at the left edge, 1 at
// the right.
float AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1;
    default:
      return 0.5f;
  }
}

float AlignY(TextAnchor a) {  // 0 upper, 1 lower
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 0;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1;
    default:
      return 0.5f;
  }
}

// The leading \x1f separates the name from the numbers, so "a1" with 2 and "a" with 12 give
// different keys. Two ints of up to 11 characters, the four fixed characters and the terminator
// need 27 bytes, which fits buf.
void AppendKey(std::string& key, int a, int b, char tag) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "\x1f%d|%d|%c", a, b, tag);
  key += buf;
}
}  // namespace

void FrameDrawer::TextureDeleter::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer)
    : renderer_(renderer), looks_(kMaxLookTextures, kMaxLookBytes), texts_(kMaxTextTextures, kMaxTextBytes) {}

// The members release their textures here through TextureDeleter, so the SDL renderer must still
// exist: destroying an SDL renderer frees its textures too.
FrameDrawer::~FrameDrawer() = default;

// 23.2 gives 24. Above 24, 30 px is 19.6 quarter octaves, rounded up to 20, which gives 32. The
// small subtractions keep a size already on a step, such as 32, from being pushed up by float
// error. NaN and sizes up to 1 give 1.
int FrameDrawer::SizeBucket(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels <= 24) return static_cast<int>(std::ceil(pixels));
  // Quarter octaves, rounded up: a texture is never shown more than 19% smaller.
  float steps = std::ceil(std::log2(pixels) * 4.0f - 1e-4f);
  int b = static_cast<int>(std::ceil(std::exp2(steps / 4.0f) - 1e-3f));
  return std::clamp(b, 1, LookRasterizer::kMaxSide);
}

void FrameDrawer::RasterSize(float width, float height, int& outWidth, int& outHeight) {
  // The larger side picks the bucket and the other keeps the aspect, so a
  // look scales uniformly (outlines keep their share, circles stay round).
  float longest = std::max(width, height);
  if (!(longest > 0)) {
    outWidth = outHeight = 1;
    return;
  }
  // For 60x30 the longer side's bucket is 64, so both sides are scaled by 64/60 and the texture is
  // 64x32.
  float k = static_cast<float>(SizeBucket(longest)) / longest;
  outWidth = std::clamp(static_cast<int>(std::lround(width * k)), 1, LookRasterizer::kMaxSide);
  outHeight = std::clamp(static_cast<int>(std::lround(height * k)), 1, LookRasterizer::kMaxSide);
}

void FrameDrawer::Draw(const DrawList& list, const FrameView& view) {
  view_ = view;
  // Look textures are keyed by name and size, not by content, so a changed table must empty the
  // cache or old drawings would keep showing.
  if (LookTable::Instance().version() != lookVersion_) {
    looks_.Clear();
    lookVersion_ = LookTable::Instance().version();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // ApplyClip only wants rectangles with a positive width and height, so -1 never matches and the
  // first drawn command sets its clip for real.
  clip_[0] = clip_[1] = clip_[2] = clip_[3] = -1;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  frameRect_[0] = static_cast<int>(std::lround(view.offsetX));
  frameRect_[1] = static_cast<int>(std::lround(view.offsetY));
  frameRect_[2] = static_cast<int>(std::lround(Renderer::kLogicalWidth * view.scale));
  frameRect_[3] = static_cast<int>(std::lround(Renderer::kLogicalHeight * view.scale));
  SDL_Rect frame{frameRect_[0], frameRect_[1], frameRect_[2], frameRect_[3]};
  Color bg = view.background;
  SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
  SDL_RenderFillRect(renderer_, &frame);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // Nothing is sorted here: later commands cover earlier ones, so the list must arrive in drawing
  // order.
  for (const DrawCmd& cmd : list.commands()) DrawCommand(cmd);
  // Leaves the renderer unclipped for its next user. clip_ no longer matches it from here on,
  // until the next Draw resets it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SweepBitmaps();
}

// Intersects the command's clip with the frame, so nothing spills onto the bars. A frame from 0 to
// 540 and a clip from 500 to 600 leave x 500 to 540. False means that nothing is left and the
// command must be skipped.
bool FrameDrawer::ApplyClip(const DrawCmd& cmd) {
  int x0 = frameRect_[0], y0 = frameRect_[1];
  int x1 = x0 + frameRect_[2], y1 = y0 + frameRect_[3];
  if (cmd.hasClip) {
    // Clip rectangles are logical, lower-left based: flip to pixels.
    Vec2 a = view_.LogicalToPixel({cmd.clip.x, cmd.clip.y + cmd.clip.height});
    Vec2 b = view_.LogicalToPixel({cmd.clip.x + cmd.clip.width, cmd.clip.y});
    if (!Finite(a) || !Finite(b)) return false;
    x0 = std::max(x0, static_cast<int>(std::lround(std::max(a.x, -1e6f))));
    y0 = std::max(y0, static_cast<int>(std::lround(std::max(a.y, -1e6f))));
    x1 = std::min(x1, static_cast<int>(std::lround(std::min(b.x, 1e6f))));
    y1 = std::min(y1, static_cast<int>(std::lround(std::min(b.y, 1e6f))));
  }
  if (x1 <= x0 || y1 <= y0) return false;
  int want[4] = {x0, y0, x1 - x0, y1 - y0};
  // Neighbouring commands often share a clip, so the renderer is only told when the rectangle
  // changes.
  if (!std::equal(want, want + 4, clip_)) {
    SDL_Rect r{want[0], want[1], want[2], want[3]};
    SDL_RenderSetClipRect(renderer_, &r);
    std::copy(want, want + 4, clip_);
  }
  return true;
}

void FrameDrawer::DrawCommand(const DrawCmd& cmd) {
  // An alpha of 0.002 is about half a byte step (0.51 of 255), so less than that would not show.
  // The negated test also drops a NaN alpha.
  if (!(cmd.color.a > 0.002f)) return;
  if (!Finite(cmd.center) || !Finite(cmd.size) || !std::isfinite(cmd.rotation)) return;
  if (!ApplyClip(cmd)) return;
  const bool world = cmd.space == DrawSpace::World;
  // Both spaces meet in logical pixels here, so one LogicalToPixel call serves world and screen
  // commands alike.
  const Vec2 logical = world ? view_.WorldToLogical(cmd.center) : cmd.center;
  // Output pixels per unit of the command (world units or logical pixels).
  const float unit = (world ? view_.pixelsPerUnit : 1.0f) * view_.scale;
  Placement at;
  at.center = view_.LogicalToPixel(logical);
  float rad = cmd.rotation * kDeg2Rad;
  at.cs = std::cos(rad);
  at.sn = std::sin(rad);
  const bool hasQuad = cmd.text.empty() || !cmd.look.empty() || cmd.textureId >= 0;
  if (hasQuad) DrawQuad(cmd, at, unit);
  if (!cmd.text.empty()) DrawText(cmd, at, unit);
}

void FrameDrawer::DrawQuad(const DrawCmd& cmd, const Placement& at, float unit) {
  const float w = std::fabs(cmd.size.x) * unit, h = std::fabs(cmd.size.y) * unit;
  // The upper bound also catches sizes that overflowed to infinity when multiplied by unit, and
  // keeps SizeBucket's result within an int.
  if (w < 0.05f || h < 0.05f || w > 1e6f || h > 1e6f) return;
  // A negative side and a flip flag cancel out: flipX with a width of -10 draws unmirrored.
  bool flipX = cmd.flipX != (cmd.size.x < 0);
  bool flipY = cmd.flipY != (cmd.size.y < 0);

  SDL_Texture* texture = nullptr;
  bool bottomUp = false;  // bitmaps keep their bottom row first
  if (cmd.textureId >= 0) {
    texture = BitmapTextureFor(cmd.textureId);
    // The replacement look used for a missing bitmap has its top row first, so this is set only
    // when a real bitmap was found.
    bottomUp = texture != nullptr;
    if (!texture) {
      // The insert succeeds only the first time, so each missing id is reported once per drawer
      // and not every frame.
      if (missingTextures_.insert(cmd.textureId).second)
        Log::Warning("draw: no bitmap registered as texture " + std::to_string(cmd.textureId));
      texture = LookTexture("\x01missing", LookRasterizer::MissingLook(), w, h);
    }
  } else if (!cmd.look.empty()) {
    LookTable& table = LookTable::Instance();
    const Look* look = table.Find(cmd.look);
    if (look) {
      texture = LookTexture(cmd.look, *look, w, h);
    } else {
      table.ReportMissing(cmd.look);
      texture = LookTexture("\x01missing", LookRasterizer::MissingLook(), w, h);
    }
  }

  if (!FillShape::Polygon(cmd.fill, cmd.fillOrigin, cmd.fillAmount, cmd.fillClockwise, polygon_)) return;
  const bool whole = cmd.fill == FillMethod::None || cmd.fillAmount >= 1;
  const bool straight = whole || cmd.fill == FillMethod::Horizontal || cmd.fill == FillMethod::Vertical;
  const SDL_Color tint = ToSdl(cmd.color);
  if (straight) {
    // A rectangle of the quad: polygon_ is its four corners in the unit square.
    const float u0 = polygon_[0].x, v0 = polygon_[0].y, u1 = polygon_[2].x, v1 = polygon_[2].y;
    // Offset of the visible part from the quad's centre. A left fill of 0.25 on a quad 100 wide
    // gives local.x = (0.125 - 0.5) * 100 = -37.5 and a width of 25.
    const Vec2 local{((u0 + u1) * 0.5f - 0.5f) * w, ((v0 + v1) * 0.5f - 0.5f) * h};  // y up
    const Vec2 size{(u1 - u0) * w, (v1 - v0) * h};
    const Vec2 center{at.center.x + local.x, at.center.y - local.y};  // before turning
    if (texture) {
      int tw = 1, th = 1;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      const bool texFlipY = flipY != bottomUp;
      // SDL mirrors the copied piece in place, so a mirrored quad must read from the opposite end
      // of the texture: with flipX, the range 0 to 0.25 reads 0.75 to 1.
      float su0 = flipX ? 1 - u1 : u0, su1 = flipX ? 1 - u0 : u1;
      float sv0 = texFlipY ? v0 : 1 - v1, sv1 = texFlipY ? v1 : 1 - v0;  // rows from the top
      int x0 = static_cast<int>(std::lround(su0 * tw)), x1 = static_cast<int>(std::lround(su1 * tw));
      int y0 = static_cast<int>(std::lround(sv0 * th)), y1 = static_cast<int>(std::lround(sv1 * th));
      SDL_Rect src{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
      // The pivot is minus the local offset, with y turned down, so a partly filled quad still
      // turns about the centre of the whole quad.
      Copy(texture, whole ? nullptr : &src, center, size, cmd.rotation, {-local.x, local.y}, flipX, texFlipY,
           tint);
      return;
    }
    // At 180 degrees sn is near 0 as well, but cs is -1. A partial fill then belongs on the other
    // side of the centre, which this unrotated rectangle would miss, so the fan handles it.
    if (std::fabs(at.sn) < 1e-4f && at.cs > 0) {
      SDL_FRect r{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
      SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
      SDL_RenderFillRectF(renderer_, &r);
      return;
    }
  }
  // Pies, and turned plain quads: a triangle fan from the pivot. Each fan
  // triangle is split at its outer edge, so no two of them form a rectangle,
  // which SDL's software renderer would turn into a copy with wrong texture
  // coordinates.
  vertices_.clear();
  indices_.clear();
  // Flips change only the texture coordinates; the position always comes from the unflipped point,
  // so a mirrored pie keeps its fill direction. The tint is stored per vertex because
  // SDL_RenderGeometry ignores the texture's colour and alpha mods.
  auto vertex = [&](Vec2 uv) {
    Vec2 p = at.Apply({(uv.x - 0.5f) * w, (uv.y - 0.5f) * h});
    float tu = flipX ? 1 - uv.x : uv.x;
    float tv = flipY ? uv.y : 1 - uv.y;
    if (bottomUp) tv = 1 - tv;
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, tint, {tu, tv}});
    return static_cast<int>(vertices_.size() - 1);
  };
  const int pivot = vertex(polygon_[0]);
  int prev = vertex(polygon_[1]);
  // Each outer edge adds a midpoint and an end point. A four-point polygon gives 6 vertices and
  // the triangles 0 1 2, 0 2 3, 0 3 4 and 0 4 5.
  for (size_t i = 2; i < polygon_.size(); ++i) {
    int mid = vertex((polygon_[i - 1] + polygon_[i]) * 0.5f);
    int next = vertex(polygon_[i]);
    indices_.insert(indices_.end(), {pivot, prev, mid, pivot, mid, next});
    prev = next;
  }
  Submit(texture);
}

void FrameDrawer::Copy(SDL_Texture* texture, const SDL_Rect* src, Vec2 center, Vec2 size, float rotation,
                       Vec2 pivot, bool flipX, bool flipY, SDL_Color tint) {
  // The mods stay on the texture, and cached textures are shared between commands, so they must be
  // set before every copy.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  // `pivot` is where the rotation centre sits relative to the rectangle's
  // centre (pixels, y down).
  SDL_FRect dst{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  // SDL measures this point from the rectangle's top-left corner. For a piece 25 wide with pivot.x
  // 37.5 it is 12.5 + 37.5 = 50, the middle of the full 100.
  SDL_FPoint rotateAround{size.x * 0.5f + pivot.x, size.y * 0.5f + pivot.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on a y-down screen; ours is counter-clockwise, y up.
  SDL_RenderCopyExF(renderer_, texture, src, &dst, -rotation, &rotateAround,
                    static_cast<SDL_RendererFlip>(flip));
}

void FrameDrawer::DrawText(const DrawCmd& cmd, const Placement& at, float unit) {
  // unit / scale is logical pixels per command unit, so the default is 14 logical pixels in either
  // space: at 100 pixels per world unit the size becomes 0.14.
  float fontSize = cmd.fontSize > 0 ? cmd.fontSize : kDefaultFontPixels / (unit / view_.scale);
  const float boxW = std::fabs(cmd.size.x) * unit, boxH = std::fabs(cmd.size.y) * unit;
  const float wrapAt = cmd.wrap && boxW >= 1 ? boxW : 0;
  auto block = TextLayout::Layout(cmd.text, fontSize, cmd.bold, cmd.richText, wrapAt, unit);
  if (block->pieces.empty()) return;

  // In a box 200 wide, a line of 120 starts at -100 when left aligned, -60 when centred and -20
  // when right aligned. A line wider than the box has negative spare width and, when centred,
  // sticks out equally on both sides.
  const float ax = AlignX(cmd.align), ay = AlignY(cmd.align);
  lineX_.clear();
  for (const TextLine& line : block->lines) lineX_.push_back(-boxW * 0.5f + (boxW - line.width) * ax);
  const float top = boxH * 0.5f - (boxH - block->height) * ay;
  // Upright text lands on whole pixels, so glyphs stay sharp.
  const bool upright = std::fabs(at.sn) < 1e-4f && at.cs > 0;

  for (const TextPiece& piece : block->pieces) {
    const CachedTexture* tex = TextTexture(piece.text, piece.pixelSize, piece.bold);
    if (!tex) continue;
    float lx = lineX_[piece.line] + piece.x;
    float ly = top - piece.y;
    Vec2 origin = at.Apply({lx, ly});
    // The rounding shift is applied to the local position. Local y runs up while output y runs
    // down, hence the minus: moving from 20.6 to 21 on screen lowers ly by 0.4.
    if (upright) {
      Vec2 snapped{std::round(origin.x), std::round(origin.y)};
      lx += snapped.x - origin.x;
      ly -= snapped.y - origin.y;
    }
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    Color c = cmd.color;
    // A colour tag replaces the command's colour, but the alphas multiply, so fading the command
    // fades tagged words too.
    if (piece.hasColor) c = Color{piece.color.r, piece.color.g, piece.color.b, piece.color.a * cmd.color.a};
    // Unturned, the piece's centre sits at this offset (pixels, y down) from the block's centre.
    Vec2 offset{lx + tw * 0.5f, -(ly - th * 0.5f)};
    Vec2 pieceCenter{at.center.x + offset.x, at.center.y + offset.y};
    // The negated offset points from the piece back to the block's centre, so all pieces turn
    // together as one block.
    Copy(tex->texture.get(), nullptr, pieceCenter, {tw, th}, cmd.rotation, {-offset.x, -offset.y}, false,
         false, ToSdl(c));
  }
}

void FrameDrawer::Submit(SDL_Texture* texture) {
  if (vertices_.size() < 3 || indices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size())) != 0) {
    static bool logged = false;
    // The flag is static, so a failure that repeats every frame is logged once per process.
    if (!logged) Log::Error(std::string("draw: SDL_RenderGeometry failed: ") + SDL_GetError());
    logged = true;
  }
}

// Rasterises only on a cache miss; tint and flips are applied while drawing and need no entries of
// their own. If no texture can be created it returns null, and DrawQuad then paints the quad as a
// plain shape in its tint.
SDL_Texture* FrameDrawer::LookTexture(const std::string& name, const Look& look, float width, float height) {
  int bw = 1, bh = 1;
  RasterSize(width, height, bw, bh);
  key_.assign(name);
  AppendKey(key_, bw, bh, 'l');
  if (CachedTexture* hit = looks_.Find(key_)) return hit->texture.get();
  RgbaImage img = LookRasterizer::Rasterize(look, bw, bh);
  TexturePtr tex(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height));
  if (!tex) {
    Log::Error(std::string("draw: cannot create a look texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(tex.get(), nullptr, img.pixels.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  size_t bytes = img.pixels.size();
  CachedTexture entry{std::move(tex), img.width, img.height};
  return looks_.Insert(key_, std::move(entry), bytes).texture.get();
}

const FrameDrawer::CachedTexture* FrameDrawer::TextTexture(const std::string& text, int pixelSize,
                                                           bool bold) {
  key_.assign(text);
  // The font generation is part of the key, so text drawn with earlier font files is no longer
  // found after SetFontFiles. No Clear is needed here, as the old entries age out.
  AppendKey(key_, pixelSize, FontCache::generation(), bold ? 'b' : 'r');
  if (CachedTexture* hit = texts_.Find(key_)) return hit;
  TTF_Font* font = FontCache::Get(pixelSize, bold);
  if (!font) return nullptr;
  // White glyphs: the colour is the vertex tint, so one texture serves every colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  // The surface is a plain SDL allocation with no owner object, so it must be freed by hand on
  // every path from here. Null makes DrawText skip just this piece.
  if (surface->w > kMaxTextureSide || surface->h > kMaxTextureSide) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface));
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  CachedTexture entry{std::move(tex), w, h};
  // The cost is four bytes per pixel: a 200x30 piece counts 24000. The returned pointer is meant
  // for immediate use, because a later insert may evict the entry.
  return &texts_.Insert(key_, std::move(entry), static_cast<size_t>(w) * h * 4);
}

SDL_Texture* FrameDrawer::BitmapTextureFor(int id) {
  std::shared_ptr<Bitmap> bmp = TextureRegistry::Get(id);
  if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return nullptr;
  BitmapTexture& entry = bitmaps_[id];
  // An SDL texture cannot be resized, so a bitmap with new dimensions gets a new texture. With
  // unchanged dimensions the texture is kept, and pixels are uploaded again only when the version
  // differs.
  if (!entry.texture || entry.width != bmp->width() || entry.height != bmp->height()) {
    entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          bmp->width(), bmp->height()));
    if (!entry.texture) {
      // Removes the entry that the lookup above created, so the map keeps no entries without a
      // texture.
      bitmaps_.erase(id);
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    entry.width = bmp->width();
    entry.height = bmp->height();
    entry.version = 0;
  }
  if (entry.version != bmp->version()) {
    SDL_UpdateTexture(entry.texture.get(), nullptr, bmp->pixels().data(), bmp->width() * 4);
    entry.version = bmp->version();
  }
  return entry.texture.get();
}

// BitmapTextureFor sees only ids that are drawn, so without this pass a bitmap that left the
// registry would keep its texture until the drawer is destroyed.
void FrameDrawer::SweepBitmaps() {
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
    if (!TextureRegistry::Get(it->first))
      it = bitmaps_.erase(it);
    else
      ++it;
  }
}

}  // namespace platform
