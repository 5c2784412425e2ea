/*
 * Describes a text component as one world-space draw command per collection, while it is
 * registered with DrawRegistry.
 */
#include "platform/render/WorldText.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace platform {

// Repeats OnDisable's removal so the registry keeps no pointer to a destroyed object.
WorldText::~WorldText() { DrawRegistry::Remove(this); }

void WorldText::OnEnable() { DrawRegistry::Add(this); }
void WorldText::OnDisable() { DrawRegistry::Remove(this); }

void WorldText::CollectDraws(DrawList& out) {
  if (!isActiveAndEnabled() || text_.empty()) return;
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  DrawCmd cmd;
  cmd.space = DrawSpace::World;
  cmd.sortingLayer = sortingLayer_;
  cmd.sortingOrder = sortingOrder_;
  cmd.center = p.xy();
  cmd.z = p.z;
  cmd.rotation = transform().rotation();
  cmd.size = {std::fabs(boxSize_.x * s.x), std::fabs(boxSize_.y * s.y)};
  cmd.text = text_;
  // Follows the vertical scale only, ignoring mirroring: size 0.5 at scale -2 gives 1.
  cmd.fontSize = fontSize_ * std::fabs(s.y);
  cmd.color = color_;
  cmd.align = align_;
  cmd.bold = bold_;
  cmd.richText = richText_;
  cmd.wrap = boxSize_.x > 0;
  out.Add(std::move(cmd));
}

}  // namespace platform
