#pragma once
#include <memory>
#include <vector>

#include "ad_offers/AdButton.h"
#include "platform/engine/Component.h"

namespace Plonq {

// The board's ad-offer button, as far as the screen hub uses it: the current offer table.
class BtnAdController : public platform::Behaviour {
 public:
  static inline BtnAdController* ins = nullptr;

  // The current offer table; the rows are shared, so a caller that changes a row changes the table.
  std::vector<std::shared_ptr<AdButton>> currentTable;

  // The timed board buffs that the prop dialog switches on; the cells read the first two. Their
  // countdowns come with the ad-offer button.
  bool Rewardx2 = false;
  bool Unstoppable = false;
  bool SlowDown = false;

  // The first row of that type, or null when the table has none.
  std::shared_ptr<AdButton> GetAdButtonByType(BtnAdType type);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Plonq
