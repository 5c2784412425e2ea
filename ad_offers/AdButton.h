#pragma once
#include <string>

#include "ad_offers/BtnAdType.h"
#include "platform/localization/Localization.h"

namespace Plonq {

// One offer of the ad button's current table.
struct AdButton {
  BtnAdType type = BtnAdType::None;
  int addQty = 0;
  double probability = 0;
  float duration = 0;
  std::string miniTitle;
  std::string title;
  std::string introduce;

  // The terms above in the current language.
  std::string MiniTitle() const { return platform::Localization::GetTranslation(miniTitle); }
  std::string Title() const { return platform::Localization::GetTranslation(title); }
  std::string Introduce() const { return platform::Localization::GetTranslation(introduce); }
};

// The type named in a table: a member name ("Rewardx2") or its number; None for anything else.
inline BtnAdType BtnAdTypeFromName(const std::string& name) {
  for (int i = 0; i <= 13; ++i)
    if (BtnAdTypeName(static_cast<BtnAdType>(i)) == name) return static_cast<BtnAdType>(i);
  return BtnAdType::None;
}

}  // namespace Plonq
