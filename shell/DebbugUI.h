#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// The developer panel. Only its presence matters to the rest of the shell
// for now: while `ins` is set, rewarded videos pay at once and interstitials
// are skipped. The panel's pages come with their own work.
class DebbugUI : public platform::Behaviour {
 public:
  static inline DebbugUI* ins = nullptr;

  void Awake() override { ins = this; }
  void OnDestroy() override {
    if (ins == this) ins = nullptr;
  }
};

}  // namespace Plonq
