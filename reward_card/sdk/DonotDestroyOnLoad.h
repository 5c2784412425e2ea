#pragma once
#include "platform/engine/Component.h"

namespace Quenbrook::Sdk::Base {

// Keeps its object across scene loads. The engine holds one scene for the whole process, so an
// object lives until it is destroyed anyway; the mark says that the object asked for it.
class DonotDestroyOnLoad : public platform::Behaviour {
 public:
  void Start() override { kept_ = true; }
  bool kept() const { return kept_; }

 private:
  bool kept_ = false;
};

}  // namespace Quenbrook::Sdk::Base
