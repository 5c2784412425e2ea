#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// Shows the "Box" child of its parent only while the main camera is in front
// of it, and hides its own object while no camera sees its renderer.
class M_AutoHideByCamera : public platform::Behaviour {
 public:
  platform::Transform* m_Transform = nullptr;
  // A mesh reference that nothing reads.
  const void* m = nullptr;

  void Start() override { m_Transform = &transform(); }
  void Update() override;
  // The renderer's visibility calls. Our 2D renderer draws everything in view
  // and never sends them; a renderer that culls calls these.
  void OnBecameVisible();
  void OnBecameInvisible();
};

}  // namespace Plonq
