/*
 * Turns a sprite look into one draw command. Populate starts from the base command, adds the fill
 * settings for Filled images, then optionally shrinks the area to the look's aspect ratio before
 * handing the command to the list.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/render/LookTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// NaN and infinities become 0, so the stored amount is always within 0..1.
void Image::setFillAmount(float v) { fillAmount_ = std::isfinite(v) ? mathf::Clamp01(v) : 0.0f; }

Vec2 Image::nativeSize() const {
  Vec2 n = LookTable::Instance().NativeSize(sprite_);
  return n.x > 0 && n.y > 0 ? n : Vec2{100, 100};
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt) return;
  // Native sizes are screen pixels; the rect is in canvas units.
  Canvas* c = canvas();
  float scale = c ? c->rootCanvas()->scaleFactor() : 1.0f;
  rt->setAnchorMax(rt->anchorMin());
  // On a canvas with scale factor 2, a look 200 pixels wide gets a rect 100 units wide.
  rt->setSizeDelta(nativeSize() / scale);
}

void Image::Populate(DrawList& out, const UiDrawState& state) {
  DrawCmd cmd = BaseCommand(state);
  cmd.look = sprite_;
  if (type == Type::Filled) {
    cmd.fill = fillMethod;
    cmd.fillOrigin = fillOrigin;
    cmd.fillAmount = fillAmount_;
    cmd.fillClockwise = fillClockwise;
    // An empty fill adds no command at all.
    if (fillAmount_ <= 0 && fillMethod != FillMethod::None) return;
  }
  if (preserveAspect && cmd.size.x > 0 && cmd.size.y > 0) {
    // Shrink to the look's aspect, keeping the pivot where it is.
    Vec2 native = nativeSize();
    // A 200x100 look wants 2; in a 300x100 area the ratio is 3, so the width shrinks to 200.
    float want = native.x / native.y, have = cmd.size.x / cmd.size.y;
    Vec2 fitted = cmd.size;
    if (have > want)
      fitted.x = cmd.size.y * want;
    else
      fitted.y = cmd.size.x / want;
    auto* rt = rectTransform();
    Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    Vec2 shift{(cmd.size.x - fitted.x) * (pivot.x - 0.5f), (cmd.size.y - fitted.y) * (pivot.y - 0.5f)};
    // The shift is measured along the rect's own axes, so it is rotated before being added to the
    // screen-space centre.
    float r = cmd.rotation * kDeg2Rad;
    cmd.center +=
        Vec2{shift.x * std::cos(r) - shift.y * std::sin(r), shift.x * std::sin(r) + shift.y * std::cos(r)};
    cmd.size = fitted;
  }
  out.Add(std::move(cmd));
}

}  // namespace platform
