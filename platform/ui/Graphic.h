#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiDrawState.h"

namespace platform {

class Canvas;
class RectTransform;

// Something a canvas draws inside its object's RectTransform. The base class
// draws nothing but still takes presses (an invisible hit area).
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // Multiplied into the colour by state transitions (button tint, toggle mark).
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Adds this graphic's commands; `state` carries the groups and masks above it.
  virtual void Populate(DrawList& out, const UiDrawState& state);
  // True when the screen point hits this graphic (inside its rect by default).
  virtual bool Raycast(Vec2 screen) const;

  // Colour with tint and the alpha of the groups above.
  Color EffectiveColor(const UiDrawState& state) const;

 protected:
  void OnAttached() override;
  // A screen command covering this graphic's rect, coloured and clipped.
  DrawCmd BaseCommand(const UiDrawState& state) const;
  // The pixels per local unit of this object on screen, along y.
  float ScreenScale() const;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
};

}  // namespace platform
