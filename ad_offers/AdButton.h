#pragma once
#include <string>

#include "ad_offers/BtnAdType.h"

namespace Plonq {

// One offer of the ad button's current table.
struct AdButton {
  BtnAdType type = BtnAdType::None;
  int addQty = 0;
  int probability = 0;
  float duration = 0;
  std::string miniTitle;
  std::string title;
  std::string introduce;
};

}  // namespace Plonq
