#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/AlphaBufferTexture.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class CanvasScaler;
class RawImage;
class RectTransform;
}  // namespace platform

namespace Plonq {

class ScrapingCardSystem;

// The mask's resolution: the layer's size is divided by 16 minus the value (16, 8, 4 or 2). `_16x`
// would divide by zero and is refused.
enum class BrushResolutionRatio : int { _1x = 0, _2x = 8, _4x = 12, _8x = 14, _16x = 16 };

// The cover over a scratch card's nine cells. Every drag position stamps the brush into a
// low-resolution 8-bit mask kept on the CPU (0: covered, anything else: scratched); the mask is
// uploaded as the cover picture's alpha in each frame it changed, and the share of it already
// scratched decides when the card counts as revealed.
class Scratchers : public platform::Behaviour,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler {
 public:
  // The mask as the reveal measure reads it: one red byte per pixel, row 0 at the bottom.
  struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> red;
    uint8_t At(int x, int y) const {
      return x >= 0 && y >= 0 && x < width && y < height ? red[static_cast<size_t>(y) * width + x] : 0;
    }
  };

  // --- designer data ---
  std::string foregroundMap = "sc_cover";  // the cover picture
  std::string paintBrushMap = "sc_brush";  // the brush shape
  float paintBrushSize = 85;               // used clamped to 1..99; the stamp's radius is the
                                           // mask's width / (100 - size)
  float openPercentage = 0.65f;
  BrushResolutionRatio ratio = BrushResolutionRatio::_8x;
  int paintBrushResolutionRatio = 16;
  platform::Color paintBrushColol = platform::Color::white();
  float paintBrushLerpIntervalSize = 20;

  // The cover image; the page makes it transparent when the card is finished.
  platform::Ref<platform::RawImage> cover;
  // The page to call back; unset, the scratch-card manager's page.
  platform::Ref<ScrapingCardSystem> page;

  // --- state, read and written by the page ---
  bool isCanScrapeCard = false;
  bool isFinished = false;
  platform::Vec2 currentPoint, lastPoint;
  platform::Vec2 screenSize;
  // Drag time since the last measure.
  float time = 0;

  // With no mask: resets the layer for a new card and answers 0. With a mask: the share of its
  // samples (every 10th column and row, from 0) whose red is not 0.
  float GetScratchersProgress(const Mask* texture = nullptr);
  const Mask& renderTexture() const { return renderTexture_; }
  Mask& renderTexture() { return renderTexture_; }
  bool hasMask() const { return !renderTexture_.red.empty(); }
  // The mask's divisor for the current ratio; 0 or less is not usable.
  int Divisor() const { return paintBrushResolutionRatio - static_cast<int>(ratio); }
  // The cover picture's alpha, as the page sets it (1 when a card is dealt, 0 when it is finished).
  void SetCoverAlpha(float alpha);

  // The UI scale factor of a canvas scaler's settings, for a screen of `screen` pixels and `dpi`.
  struct ScalerSettings {
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize, Other };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink, Other };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas, Other };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    platform::Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float referencePixelsPerUnit = 100;
  };
  // Constant physical size also rewrites the scaler's reference pixels per unit, as the scaler does.
  static float PixelAdaptation(ScalerSettings& scaler, platform::Vec2 screen, float dpi);
  // The factor of the root canvas's scaler (1 without one).
  float PixelAdaptation() const;

  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  // Painting toward a screen point, as one drag move does (public for tests and tools).
  void Paint(platform::Vec2 p);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Reset();
  void Stamp(platform::Vec2 p);
  float Measure(const Mask& texture) const;
  ScrapingCardSystem* Page() const;
  platform::RectTransform* Rect() const;
  void UploadCover();
  void MakeBrush(int radius);

  Mask renderTexture_;
  platform::AlphaBufferTexture coverTexture_;
  std::string coverLook_;
  std::vector<uint8_t> brush_;  // the stamp's shape, (2r+1) squared, row 0 at the bottom
  int brushRadius_ = 0;
  std::string brushLook_;
  bool dirty_ = false;
  // The mask was freed on disable and must be made again when the layer comes back.
  bool released_ = false;
};

}  // namespace Plonq
