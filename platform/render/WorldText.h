#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

// Text in the world (a floating "+5", a label on the board): drawn at its
// transform, `fontSize` in world units, scaled by the transform. With a box
// size the text is aligned (and wrapped) inside it; without one, `align`
// says which point of the text sits on the transform's position.
class WorldText : public Behaviour, public Drawable {
 public:
  WorldText() = default;
  explicit WorldText(std::string text) : text_(std::move(text)) {}
  ~WorldText() override;

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float s) { fontSize_ = s; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  TextAnchor align() const { return align_; }
  void setAlign(TextAnchor a) { align_ = a; }
  bool bold() const { return bold_; }
  void setBold(bool b) { bold_ = b; }
  bool richText() const { return richText_; }
  void setRichText(bool r) { richText_ = r; }
  // World units before scale; zero: no box, no wrapping.
  Vec2 boxSize() const { return boxSize_; }
  void setBoxSize(Vec2 s) { boxSize_ = s; }
  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(int l) { sortingLayer_ = l; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int o) { sortingOrder_ = o; }

  void OnEnable() override;
  void OnDisable() override;
  void CollectDraws(DrawList& out) override;

 private:
  std::string text_;
  float fontSize_ = 0.5f;
  Color color_ = Color::white();
  TextAnchor align_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
  bool richText_ = true;
  Vec2 boxSize_{0, 0};
  int sortingLayer_ = 0, sortingOrder_ = 0;
};

}  // namespace platform
