#pragma once
#include "platform/engine/Component.h"

namespace platform {

// Fades and gates a whole subtree: alpha multiplies every graphic below
// (nested groups multiply), interactable gates selectables, blocksRaycasts
// false lets presses through to what lies beneath.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { SetKinds(kKindCanvasGroup); }
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  // Starts fresh instead of combining with the groups above.
  bool ignoreParentGroups = false;

 private:
  float alpha_ = 1;
};

}  // namespace platform
