/*
 * Measures a string and turns it into one draw command. Sizes stay in canvas units through
 * measuring and best fit, and are multiplied by the screen scale only in Populate. The preferred
 * sizes use the set font size, while drawing uses resolvedFontSize, so the two can differ when
 * bestFit is on. Measuring is given the same bold and richText flags as the command, which keeps
 * the measured and drawn text alike.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/TextMeasure.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Text::setFontSize(float s) {
  // A negative or non-finite size is ignored and the previous one stays. Zero is accepted.
  if (std::isfinite(s) && s >= 0) fontSize_ = s;
}

float Text::preferredWidth() const {
  if (text_.empty()) return 0;
  return TextMeasure::Measure(text_, fontSize_, bold, 0, richText).x;
}

float Text::preferredHeight() const {
  if (text_.empty()) return 0;
  auto* rt = rectTransform();
  // A width of 0 asks for a measurement without wrapping; it is also used when there is no rect or
  // the rect has no positive width.
  float width = wrap && rt ? rt->rect().width : 0;
  return TextMeasure::Measure(text_, fontSize_, bold, width > 0 ? width : 0, richText).y;
}

float Text::resolvedFontSize() const {
  if (!bestFit || text_.empty()) return fontSize_;
  auto* rt = rectTransform();
  if (!rt) return fontSize_;
  Rect r = rt->rect();
  // minSize and maxSize may be given in either order, and the lower bound is never below 1.
  float lo = std::max(1.0f, std::min(minSize, maxSize)), hi = std::max(minSize, maxSize);
  auto fits = [&](float size) {
    Vec2 m = TextMeasure::Measure(text_, size, bold, wrap ? r.width : 0, richText);
    // Half a unit of slack keeps a text that matches the rect almost exactly from dropping a whole
    // size.
    return m.x <= r.width + 0.5f && m.y <= r.height + 0.5f;
  };
  // Whole sizes, largest that fits; the smallest when nothing does.
  int best = static_cast<int>(std::floor(lo));
  // Binary search, which relies on a text that fits at one size also fitting at smaller ones. best
  // holds the largest size found to fit. For 10..40 with 17 the largest that fits: 25 fails, 17
  // fits, then 21, 19 and 18 fail, and 17 is returned.
  for (int a = static_cast<int>(std::floor(lo)), b = static_cast<int>(std::floor(hi)); a <= b;) {
    int mid = a + (b - a) / 2;
    if (fits(static_cast<float>(mid))) {
      best = mid;
      a = mid + 1;
    } else {
      b = mid - 1;
    }
  }
  return static_cast<float>(best);
}

void Text::Populate(DrawList& out, const UiDrawState& state) {
  if (text_.empty()) return;
  DrawCmd cmd = BaseCommand(state);
  cmd.text = text_;
  // Best fit compares against the rect in canvas units, so the scale is applied after it and not
  // before.
  cmd.fontSize = resolvedFontSize() * ScreenScale();
  cmd.align = alignment;
  cmd.bold = bold;
  cmd.richText = richText;
  cmd.wrap = wrap;
  out.Add(std::move(cmd));
}

}  // namespace platform
