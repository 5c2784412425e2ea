/*
 * Supplies the shared base for drawing and hit-testing UI elements. Attaching makes sure the
 * object has a RectTransform; a drawing subclass can then start from BaseCommand, which turns that
 * rect into a screen command and takes sorting, clip and group alpha from the draw state passed
 * in.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::OnAttached() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Populate(DrawList&, const UiDrawState&) {}

bool Graphic::Raycast(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

Color Graphic::EffectiveColor(const UiDrawState& state) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * state.alpha};
}

float Graphic::ScreenScale() const {
  Affine2 m = transform().localToWorld();
  // The length of the transformed y axis, so rotating the object does not change the result.
  return std::sqrt(m.c * m.c + m.d * m.d);
}

DrawCmd Graphic::BaseCommand(const UiDrawState& state) const {
  DrawCmd cmd;
  cmd.space = DrawSpace::Screen;
  cmd.sortingOrder = state.sortingOrder;
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  Affine2 m = transform().localToWorld();
  cmd.center = m.Apply(r.center());
  // Sizes are lengths and so never negative; mirroring travels separately in flipX and flipY,
  // taken from the signs of the scale.
  cmd.size = {m.ApplyVector({r.width, 0}).length(), m.ApplyVector({0, r.height}).length()};
  cmd.rotation = transform().rotation();
  Vec3 s = transform().lossyScale();
  cmd.flipX = s.x < 0;
  cmd.flipY = s.y < 0;
  cmd.color = EffectiveColor(state);
  cmd.hasClip = state.hasClip;
  cmd.clip = state.clip;
  return cmd;
}

}  // namespace platform
