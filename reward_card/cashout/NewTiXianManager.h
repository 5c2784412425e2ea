#pragma once
#include "platform/engine/Component.h"

namespace Plonq {

// The game's cash-out manager, as far as the screen hub uses it: the page is shown on request and
// may be readied hidden once the rewards gate opens. The page itself comes with the cash-out ladder.
class NewTiXianManager : public platform::Behaviour {
 public:
  static inline NewTiXianManager* ins = nullptr;

  // Money (thousandths of a dollar) of the cash-out step the hints point to.
  int curTipTiXianCount = 0;
  bool pageLoaded = false;
  bool pageShown = false;

  void UITixianShow() {
    pageLoaded = true;
    pageShown = true;
  }
  void DealyLoadUI() { pageLoaded = true; }

  void Awake() override { ins = this; }
  void OnDestroy() override {
    if (ins == this) ins = nullptr;
  }
};

}  // namespace Plonq
