#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Quenbrook::Sdk::Base {

// Small scene-object helpers of the SDK.
class Utils {
 public:
  // Changes the active state only when it differs, so no needless enable/disable runs.
  static void SetSelfActive(platform::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
  }
  template <class M>
  static M* GetOrAddComponent(platform::GameObject* gameObject) {
    if (!gameObject) return nullptr;
    if (M* m = gameObject->GetComponent<M>()) return m;
    return gameObject->AddComponent<M>();
  }
  template <class M>
  static M* GetOrAddComponent(platform::Transform* transform) {
    return transform ? GetOrAddComponent<M>(&transform->gameObject()) : nullptr;
  }
};

}  // namespace Quenbrook::Sdk::Base
