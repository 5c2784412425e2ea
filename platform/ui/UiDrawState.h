#pragma once
#include "platform/engine/Math.h"

namespace platform {

// What the objects above a graphic do to it: canvas groups (alpha, input)
// and masks (clip), plus the order of the canvas that draws it.
struct UiDrawState {
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool hasClip = false;
  Rect clip;  // screen pixels
  int sortingOrder = 0;

  bool Clips(Vec2 screen) const { return hasClip && !clip.Contains(screen); }
};

}  // namespace platform
