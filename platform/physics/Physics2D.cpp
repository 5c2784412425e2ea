/*
 * A static front to the current engine's physics world, which is looked up again on each call, so
 * no state is kept here. Without an engine, a call logs a warning and returns an empty or default
 * result, and setters do nothing.
 */
#include "platform/physics/Physics2D.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
PhysicsWorld* World(const char* what) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) Log::Warning(std::string("Physics2D::") + what + " without an engine");
  return w;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  // Collects all hits to return the first, since the list comes sorted topmost first. A missing
  // engine is logged under the name OverlapPointAll.
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  auto* w = World("OverlapPointAll");
  return w ? w->OverlapPointAll(point, layerMask) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  auto* w = World("OverlapCircleAll");
  return w ? w->OverlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}

RaycastHit2D Physics2D::GetRayIntersection(Vec2 point, int layerMask) {
  RaycastHit2D hit;
  hit.collider = OverlapPoint(point, layerMask);
  // Only collider and point are filled in; the other fields keep their defaults.
  if (hit.collider) hit.point = point;
  return hit;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  auto* w = World("Raycast");
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (auto* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  auto* w = World("GetIgnoreLayerCollision");
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vec2 Physics2D::gravity() {
  auto* w = World("gravity");
  // The same value a new world starts with, so callers see no jump once an engine exists.
  return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::setGravity(Vec2 g) {
  if (auto* w = World("setGravity")) w->setGravity(g);
}

}  // namespace platform
