#pragma once
#include <cstdint>
#include <unordered_set>

#include "platform/engine/Component.h"

namespace Plonq {

// Keeps its object across scene loads. Our engine runs one scene for the
// whole process and never unloads it, so the mark is only recorded (and can
// be asked for); a scene loader that comes later reads it.
class DonotDestroyOnLoad : public platform::Behaviour {
 public:
  void Awake() override { Keep(gameObject()); }

  static void Keep(const platform::GameObject& go) { Kept().insert(go.instanceId()); }
  static bool IsKept(const platform::GameObject& go) { return Kept().count(go.instanceId()) != 0; }

 private:
  static std::unordered_set<int64_t>& Kept() {
    static std::unordered_set<int64_t> kept;
    return kept;
  }
};

}  // namespace Plonq
