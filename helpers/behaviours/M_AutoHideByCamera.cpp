#include "helpers/behaviours/M_AutoHideByCamera.h"

#include "platform/render/Camera.h"

namespace Plonq {

void M_AutoHideByCamera::Update() {
  if (!m_Transform) return;
  platform::Transform* parent = m_Transform->parent();
  platform::Transform* box = parent ? parent->Find("Box") : nullptr;
  platform::Camera* camera = platform::Camera::main();
  // Without a box or a camera there is nothing to decide.
  if (!box || !camera) return;
  // A 2D transform turns about z only, so its forward direction is always +z.
  const platform::Vec3 toCamera = camera->transform().position() - m_Transform->position();
  box->gameObject().SetActive(toCamera.z > 0);
}

void M_AutoHideByCamera::OnBecameVisible() { gameObject().SetActive(true); }

void M_AutoHideByCamera::OnBecameInvisible() { gameObject().SetActive(false); }

}  // namespace Plonq
