/*
 * Joins the engine's pointer routing while enabled and answers a press with a physics query
 * through the main camera, writing what it hits to the log. The flag set on enabling decides
 * whether disabling has a router to take back.
 */
#include "minigames/capsule_machine/GashaponMachineManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace Plonq {

GashaponMachineManager* GashaponMachineManager::ins = nullptr;

void GashaponMachineManager::OnEnable() {
#ifdef PLONQ_DEV_TOOLS
  if (platform::Engine* engine = platform::Engine::Current()) {
    engine->AddPointerRouter(this);
    listening_ = true;
  }
#endif
}

void GashaponMachineManager::OnDisable() {
  // The flag stays false when enabling found no engine or the build has no developer tools, so
  // there is nothing to remove.
  if (!listening_) return;
  if (platform::Engine* engine = platform::Engine::Current()) engine->RemovePointerRouter(this);
  listening_ = false;
}

bool GashaponMachineManager::Route(const platform::PointerEvent& e) {
  // Pointer 0 alone is followed, so further fingers and moves or releases log nothing.
  if (e.type != platform::PointerEvent::Type::Down || e.pointerId != 0) return false;
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return false;
  const platform::RaycastHit2D hit =
      platform::Physics2D::GetRayIntersection(cam->ScreenToWorldPoint(e.position));
  if (hit.collider && hit.collider->gameObject().CompareTag("dd")) {
    const platform::Vec3 p = hit.collider->transform().position();
    platform::Log::Info("Target Position: (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ")");
  }
  return false;
}

}  // namespace Plonq
