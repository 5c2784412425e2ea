#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

// A world sprite: a look (or a bitmap) drawn at its transform's world
// position, rotation and scale. Draws while enabled and active.
class SpriteRenderer : public Behaviour, public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}
  ~SpriteRenderer() override;

  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string name) { sprite_ = std::move(name); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // World units before the transform's scale.
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(int l) { sortingLayer_ = l; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int o) { sortingOrder_ = o; }
  // A TextureRegistry bitmap instead of the look; -1 for none.
  int textureId() const { return textureId_; }
  void setTextureId(int id) { textureId_ = id; }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float a) { fillAmount_ = mathf::Clamp01(a); }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool c) { fillClockwise_ = c; }

  // The drawn size in world units (size times the lossy scale).
  Vec2 worldSize() const;
  // The axis-aligned world box around the drawn quad.
  Rect bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void CollectDraws(DrawList& out) override;

 private:
  std::string sprite_;
  Color color_ = Color::white();
  Vec2 size_{1, 1};
  bool flipX_ = false, flipY_ = false;
  int sortingLayer_ = 0, sortingOrder_ = 0;
  int textureId_ = -1;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
};

}  // namespace platform
