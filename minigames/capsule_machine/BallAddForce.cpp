#include "minigames/capsule_machine/BallAddForce.h"

#include "minigames/capsule_machine/NiuDanContro.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Plonq {

void BallAddForce::OnDisable() { said_ = false; }

void BallAddForce::OnTriggerStay2D(platform::Collider2D& other) {
  if (!NiuDanContro::IsAddForce || !other.gameObject().CompareTag(CapsuleTag)) return;
  platform::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  // Once per push spell rather than every step of every capsule: the log stays readable.
  if (!said_) platform::Log::Info("BallAddForce: pushing the capsules");
  said_ = true;
  body->AddForce(force);
}

}  // namespace Plonq
