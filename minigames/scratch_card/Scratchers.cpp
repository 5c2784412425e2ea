/*
 * Turns drags over a scratch card into holes in its cover and reports when enough is scratched. A
 * reset sizes the mask from the layer's rectangle, builds the brush to match and clears the
 * progress state; it has to run before strokes can leave a mark. Each drag then goes from OnDrag
 * through Paint to Stamp, which maps a screen point to mask pixels and raises them. The same mask
 * feeds two readers: Measure samples it for the reveal check, and UploadCover sends it to the
 * cover texture when the dirty flag is set. Hiding the layer frees the mask, so scratches don't
 * survive a hide and show.
 */
#include "minigames/scratch_card/Scratchers.h"

#include <algorithm>
#include <cmath>

#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/LookRasterizer.h"
#include "platform/render/LookTable.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace Plonq {
namespace {
using platform::Log;
using platform::Vec2;

// Every 10th column and row is sampled.
constexpr int kSampleStep = 10;
// The divisor used when the ratio is not usable.
constexpr int kFallbackDivisor = 2;
}  // namespace

// A page set directly wins over the manager's. The result can be null, so callers must check it.
ScrapingCardSystem* Scratchers::Page() const {
  if (ScrapingCardSystem* p = page.get()) return p;
  return ScrapingCardMgr::Instance().scrapingCardSystem.get();
}

// The cast is needed because the component lookup isn't const. The result can be null, and Reset,
// Stamp and PixelAdaptation each handle that.
platform::RectTransform* Scratchers::Rect() const {
  return const_cast<Scratchers*>(this)->GetComponent<platform::RectTransform>();
}

// Calling this without an argument wipes the current card. Code that only wants the progress must
// pass the mask.
float Scratchers::GetScratchersProgress(const Mask* texture) {
  if (!texture) {
    Reset();
    return 0;
  }
  return Measure(*texture);
}

// Sampling keeps the check cheap during a drag: a 440 by 440 mask is read at 44 * 44 = 1936
// points, and a threshold of 0.65 needs 1259 of them scratched. A mask without size gives 0.
float Scratchers::Measure(const Mask& texture) const {
  int samples = 0, scratched = 0;
  for (int y = 0; y < texture.height; y += kSampleStep)
    for (int x = 0; x < texture.width; x += kSampleStep) {
      ++samples;
      if (texture.At(x, y) != 0) ++scratched;
    }
  return samples > 0 ? static_cast<float>(scratched) / static_cast<float>(samples) : 0.0f;
}

// Prepares the layer for a new card. The order matters: the divisor gives the mask size, and the
// mask size gives both the brush radius and the cover texture's size.
void Scratchers::Reset() {
  screenSize = {static_cast<float>(platform::Renderer::kLogicalWidth),
                static_cast<float>(platform::Renderer::kLogicalHeight)};
  int divisor = Divisor();
  if (divisor <= 0) {
    Log::Error("Scratchers: the mask ratio divides by " + std::to_string(divisor) + "; the 8x mask is used");
    divisor = kFallbackDivisor;
  }
  platform::RectTransform* rt = Rect();
  const platform::Rect r = rt ? rt->rect() : platform::Rect{};
  // A negative size becomes 0 and leads to an empty mask, which Stamp and UploadCover both skip.
  const int w = std::max(0, static_cast<int>(r.width)) / divisor;
  const int h = std::max(0, static_cast<int>(r.height)) / divisor;
  renderTexture_.width = w;
  renderTexture_.height = h;
  // Emptied: nothing scratched.
  renderTexture_.red.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  released_ = false;
  if (w <= 0 || h <= 0) Log::Warning("Scratchers: the layer has no size; nothing can be scratched");

  const float size = std::clamp(paintBrushSize, 1.0f, 99.0f);
  // With the default size of 85, a 440 wide mask gives 440 / 15, rounded to a radius of 29, so the
  // stamp is 59 pixels across. The lower bound of 1 keeps a brush on very small masks.
  MakeBrush(std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / (100.0f - size)))));
  // The texture is made again only if there is none yet, or if its size or picture changed;
  // otherwise the next card reuses it.
  if (w > 0 && h > 0 &&
      (coverTexture_.id() < 0 || coverTexture_.width() != w || coverTexture_.height() != h ||
       coverLook_ != foregroundMap)) {
    coverTexture_.Create(foregroundMap, w, h);
    coverLook_ = foregroundMap;
  }
  if (platform::RawImage* img = cover.get()) img->textureId = coverTexture_.id();
  isFinished = false;
  time = 0;
  SetCoverAlpha(1);
  // The mask was emptied without going through Stamp, so the flag is set by hand. Without it a
  // reused texture would still show the holes of the previous card.
  dirty_ = true;
  UploadCover();
}

// Builds the stamp as a grid of 0 and 1, and keeps the old one while radius and picture are
// unchanged.
void Scratchers::MakeBrush(int radius) {
  if (radius == brushRadius_ && brushLook_ == paintBrushMap && !brush_.empty()) return;
  brushRadius_ = radius;
  brushLook_ = paintBrushMap;
  const int side = 2 * radius + 1;
  brush_.assign(static_cast<size_t>(side) * side, 0);
  const platform::Look* look = platform::LookTable::Instance().Find(paintBrushMap);
  if (look) {
    const platform::RgbaImage img = platform::LookRasterizer::Rasterize(*look, side, side);
    if (img.width == side && img.height == side) {
      // A pixel belongs to the brush when it is at least half opaque, so soft edges in the picture
      // become hard ones. If the raster has another size, the grid is still all zero and the round
      // dab below fills it.
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          // The raster's first row is the top.
          brush_[static_cast<size_t>(side - 1 - y) * side + x] = img.At(x, y).a >= 0.5f ? 1 : 0;
      return;
    }
  }
  // Without its picture the brush is a round dab.
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius) brush_[static_cast<size_t>(y + radius) * side + (x + radius)] = 1;
}

// Only the alpha is replaced; the image's tint stays as it is.
void Scratchers::SetCoverAlpha(float alpha) {
  if (platform::RawImage* img = cover.get()) {
    platform::Color c = img->color();
    c.a = alpha;
    img->setColor(c);
  }
}

// Both points start at the press, so the first move draws from there. Otherwise Paint would join
// the end of the previous stroke to the start of this one.
void Scratchers::OnBeginDrag(platform::PointerEventData& e) {
  lastPoint = e.position;
  currentPoint = e.position;
}

void Scratchers::OnDrag(platform::PointerEventData& e) {
  if (!isCanScrapeCard) return;
  ScrapingCardSystem* card = Page();
  // Runs on the first drag of a card only, since clearing isCanUse closes this branch until the
  // page sets it again.
  if (card && card->isCanUse) {
    card->CardStartSetting();
    card->CloseHand();
    card->isCanUse = false;
  }
  lastPoint = e.position;
  Paint(e.position);
  // Advances per drag event, so a resting finger adds nothing. At 0.03 s per event, the seventh
  // event reaches 0.21 and triggers a measure.
  time += platform::Time::deltaTime();
  if (time > 0.2f) {
    time = 0;
    if (!isFinished) {
      const float progress = GetScratchersProgress(&renderTexture_);
      // Must be exceeded, not just reached. Without a page the layer marks itself finished, which
      // stops further measuring.
      if (progress > openPercentage) {
        if (card)
          card->ScrapingFinish(false);
        else
          isFinished = true;
      }
    }
  }
}

// Stamps the new point first, then fills the gap behind it so that a fast move leaves a line and
// not separate dots. With a step of 20 and a move of 70, the extra stamps fall at 20, 40 and 60
// from the previous point. Distances are in screen units, not mask pixels.
void Scratchers::Paint(Vec2 p) {
  lastPoint = p;
  Stamp(p);
  const Vec2 d = lastPoint - currentPoint;
  const float distance = d.length();
  const float step = paintBrushLerpIntervalSize;
  if (step > 0 && distance > step) {
    const Vec2 u = d / distance;
    const int n = static_cast<int>(distance / step);
    for (int i = 1; i <= n; ++i) Stamp(currentPoint + u * (step * static_cast<float>(i)));
  }
  currentPoint = lastPoint;
}

// Presses the brush into the mask at a screen point. A point outside the layer is ignored, even if
// the brush would reach over the edge.
void Scratchers::Stamp(Vec2 p) {
  platform::RectTransform* rt = Rect();
  if (!rt || renderTexture_.red.empty()) return;
  const float scale = PixelAdaptation();
  const platform::Rect local = rt->rect();
  const float width = local.width * scale, height = local.height * scale;
  const Vec2 pivot = rt->pivot();
  // The layer's screen position is its pivot's.
  const platform::Rect screen = rt->screenRect();
  const float x = screen.x + screen.width * pivot.x, y = screen.y + screen.height * pivot.y;
  const float left = x - width * pivot.x, bottom = y - height * pivot.y;
  if (!(width > 0) || !(height > 0) || p.x < left || p.x > left + width || p.y < bottom ||
      p.y > bottom + height)
    return;
  const Vec2 uv{(p.x - left) / width, (p.y - bottom) / height};
  // A position a quarter of the way across a 440 wide mask gives column 110. The far edge gives
  // 440, one past the last column, which the bounds checks in the loops absorb.
  const int cx = static_cast<int>(uv.x * static_cast<float>(renderTexture_.width));
  const int cy = static_cast<int>(uv.y * static_cast<float>(renderTexture_.height));
  // At least 1, because Measure counts any nonzero pixel as scratched; a brush colour without red
  // would otherwise never make progress.
  const uint8_t red =
      static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(paintBrushColol.r * 255.0f)), 1, 255));
  const int r = brushRadius_, side = 2 * r + 1;
  bool changed = false;
  for (int by = 0; by < side; ++by) {
    const int my = cy - r + by;
    if (my < 0 || my >= renderTexture_.height) continue;
    for (int bx = 0; bx < side; ++bx) {
      const int mx = cx - r + bx;
      if (mx < 0 || mx >= renderTexture_.width || !brush_[static_cast<size_t>(by) * side + bx]) continue;
      uint8_t& m = renderTexture_.red[static_cast<size_t>(my) * renderTexture_.width + mx];
      // Pixels only ever rise, so overlapping stamps can't cover anything again, and going over a
      // bare spot causes no upload.
      if (m < red) {
        m = red;
        changed = true;
      }
    }
  }
  if (changed) dirty_ = true;
}

// When it returns early the dirty flag stays set, so the upload is tried again in the next frame.
void Scratchers::UploadCover() {
  if (!dirty_ || coverTexture_.id() < 0 || renderTexture_.red.empty()) return;
  if (coverTexture_.width() != renderTexture_.width || coverTexture_.height() != renderTexture_.height)
    return;
  coverTexture_.Upload(renderTexture_.red, renderTexture_.width, renderTexture_.height,
                       platform::AlphaBufferTexture::Mode::Inverse);
  dirty_ = false;
}

// Uploading here combines all stamps of a frame into one transfer.
void Scratchers::LateUpdate() { UploadCover(); }

void Scratchers::OnEnable() {
  // The mask is freed when the layer hides; a card shown again must still be scratchable.
  if (released_) {
    renderTexture_.red.assign(static_cast<size_t>(renderTexture_.width) * renderTexture_.height, 0);
    released_ = false;
    dirty_ = true;
  }
}

// Clearing alone would keep the memory, hence the request to shrink. Width and height are left in
// place because OnEnable uses them to rebuild the mask.
void Scratchers::OnDisable() {
  renderTexture_.red.clear();
  renderTexture_.red.shrink_to_fit();
  released_ = true;
}

float Scratchers::PixelAdaptation(ScalerSettings& s, Vec2 screen, float dpi) {
  using Mode = ScalerSettings::ScaleMode;
  switch (s.uiScaleMode) {
    case Mode::ConstantPixelSize:
      return s.scaleFactor;
    case Mode::ScaleWithScreenSize: {
      // A reference size of zero or less can't be divided by, so the scale stays neutral.
      if (!(s.referenceResolution.x > 0) || !(s.referenceResolution.y > 0)) return 1;
      const float w = screen.x / s.referenceResolution.x, h = screen.y / s.referenceResolution.y;
      switch (s.screenMatchMode) {
        case ScalerSettings::ScreenMatchMode::MatchWidthOrHeight:
          // Blends the two ratios as powers of two, so opposite ratios cancel out: 2 and 0.5 at a
          // match of 0.5 give 1, where a plain average would give 1.25.
          return std::exp2(std::lerp(std::log2(w), std::log2(h), s.matchWidthOrHeight));
        case ScalerSettings::ScreenMatchMode::Expand:
          return std::min(w, h);
        case ScalerSettings::ScreenMatchMode::Shrink:
          return std::max(w, h);
        default:
          return 1;
      }
    }
    case Mode::ConstantPhysicalSize: {
      // A dpi of 0 means unknown. With the defaults, points then give 96 / 72, about 1.33.
      const float screenDpi = dpi == 0 ? s.fallbackScreenDPI : dpi;
      float unit = 1;
      switch (s.physicalUnit) {
        case ScalerSettings::Unit::Centimeters:
          unit = 2.54f;
          break;
        case ScalerSettings::Unit::Millimeters:
          unit = 25.4f;
          break;
        case ScalerSettings::Unit::Inches:
          unit = 1;
          break;
        case ScalerSettings::Unit::Points:
          unit = 72;
          break;
        case ScalerSettings::Unit::Picas:
          unit = 6;
          break;
        default:
          unit = 1;
          break;
      }
      if (s.defaultSpriteDPI != 0)
        s.referencePixelsPerUnit = unit * s.referencePixelsPerUnit / s.defaultSpriteDPI;
      return screenDpi / unit;
    }
    default:
      return 1;
  }
}

// Reads the scaler from the root canvas because the page has a nested canvas of its own. Modes
// other than constant pixel size are treated as scaling with the screen, so the dpi of 0 passed
// below is never used.
float Scratchers::PixelAdaptation() const {
  platform::Canvas* canvas = nullptr;
  if (platform::RectTransform* rt = Rect()) canvas = rt->canvas();
  if (canvas) canvas = canvas->rootCanvas();
  platform::CanvasScaler* scaler = canvas ? canvas->GetComponent<platform::CanvasScaler>() : nullptr;
  if (!scaler) return 1;
  ScalerSettings s;
  s.uiScaleMode = scaler->uiScaleMode == platform::CanvasScaler::ScaleMode::ConstantPixelSize
                      ? ScalerSettings::ScaleMode::ConstantPixelSize
                      : ScalerSettings::ScaleMode::ScaleWithScreenSize;
  s.scaleFactor = scaler->scaleFactor;
  s.referenceResolution = scaler->referenceResolution;
  s.matchWidthOrHeight = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
  return PixelAdaptation(s,
                         screenSize.x > 0 ? screenSize
                                          : Vec2{static_cast<float>(platform::Renderer::kLogicalWidth),
                                                 static_cast<float>(platform::Renderer::kLogicalHeight)},
                         0);
}

}  // namespace Plonq
