#pragma once
#include <string>

#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A sprite look (or a plain rectangle when the look is empty) stretched over
// its rect; Filled images show only `fillAmount` of it (progress bars, timers).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };

  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string look) { sprite_ = std::move(look); }
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);  // clamped to 0..1
  // Draws at the look's aspect ratio inside the rect.
  bool preserveAspect = false;

  // Sizes the rect so the look shows at its native size in screen pixels
  // (from the look table; 100x100 for unknown looks).
  void SetNativeSize();
  Vec2 nativeSize() const;

  void Populate(DrawList& out, const UiDrawState& state) override;

 private:
  std::string sprite_;
  float fillAmount_ = 1;
};

}  // namespace platform
