/*
 * Registers a sprite for drawing while it is enabled and describes it as one world-space command
 * whenever draws are collected. Position, rotation and scale are read from the transform at that
 * moment, so moving the object needs no notification.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace platform {

// The registry is given a plain pointer, so it must be withdrawn before the object goes, even if
// OnDisable did not run.
SpriteRenderer::~SpriteRenderer() { DrawRegistry::Remove(this); }

void SpriteRenderer::OnEnable() { DrawRegistry::Add(this); }
void SpriteRenderer::OnDisable() { DrawRegistry::Remove(this); }

Vec2 SpriteRenderer::worldSize() const {
  Vec3 s = transform().lossyScale();
  return {size_.x * s.x, size_.y * s.y};
}

Rect SpriteRenderer::bounds() const {
  Vec2 s = worldSize();
  float r = transform().rotation() * kDeg2Rad;
  // Projects the turned quad onto both axes. A 4x2 sprite at 90 degrees has c = 0 and n = 1,
  // giving half sizes 1 and 2, a 2x4 box. The absolute values keep mirrored sprites from yielding
  // negative sizes.
  float c = std::fabs(std::cos(r)), n = std::fabs(std::sin(r));
  float hw = 0.5f * (std::fabs(s.x) * c + std::fabs(s.y) * n);
  float hh = 0.5f * (std::fabs(s.x) * n + std::fabs(s.y) * c);
  Vec2 p = transform().position().xy();
  return {p.x - hw, p.y - hh, 2 * hw, 2 * hh};
}

void SpriteRenderer::CollectDraws(DrawList& out) {
  if (!isActiveAndEnabled()) return;
  DrawCmd cmd;
  cmd.space = DrawSpace::World;
  cmd.sortingLayer = sortingLayer_;
  cmd.sortingOrder = sortingOrder_;
  Vec3 p = transform().position();
  cmd.center = p.xy();
  cmd.z = p.z;
  cmd.size = worldSize();  // a negative scale mirrors, as the drawer reads it
  cmd.rotation = transform().rotation();
  cmd.look = sprite_;
  cmd.color = color_;
  cmd.flipX = flipX_;
  cmd.flipY = flipY_;
  cmd.textureId = textureId_;
  cmd.fill = fillMethod_;
  cmd.fillOrigin = fillOrigin_;
  cmd.fillAmount = fillAmount_;
  cmd.fillClockwise = fillClockwise_;
  out.Add(std::move(cmd));
}

}  // namespace platform
