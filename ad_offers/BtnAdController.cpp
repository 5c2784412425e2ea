#include "ad_offers/BtnAdController.h"

namespace Plonq {

void BtnAdController::Awake() { ins = this; }

void BtnAdController::OnDestroy() {
  if (ins == this) ins = nullptr;
}

std::shared_ptr<AdButton> BtnAdController::GetAdButtonByType(BtnAdType type) {
  for (auto& row : currentTable)
    if (row && row->type == type) return row;
  return nullptr;
}

}  // namespace Plonq
