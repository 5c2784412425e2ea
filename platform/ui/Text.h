#pragma once
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

namespace platform {

struct Asset;

// A text block laid out inside its rect. fontSize is in canvas units (it is
// scaled with the canvas on screen). Best fit shrinks (or grows) the size
// within [minSize, maxSize] until the text fits the rect.
class Text : public Graphic {
 public:
  // The font material asset set on the label. Our text renderer draws with its own font and colour
  // and does not read it.
  std::shared_ptr<const Asset> fontMaterial;
  static constexpr float kDefaultFontSize = 14;

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 10, maxSize = 40;

  // Measured size at fontSize, without wrapping (width) or wrapped at the
  // rect width when wrapping (height).
  float preferredWidth() const;
  float preferredHeight() const;
  // The size actually drawn (best fit applied).
  float resolvedFontSize() const;

  void Populate(DrawList& out, const UiDrawState& state) override;

 private:
  std::string text_;
  float fontSize_ = kDefaultFontSize;
};

}  // namespace platform
