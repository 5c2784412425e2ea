#pragma once
#include "shell/TextPage.h"

namespace Plonq {

// The Privacy Policy page.
class PrivacyPolicyUI : public TextPage {
 public:
  static constexpr const char* Path = "Support/PrivacyPolicyUI";
};

}  // namespace Plonq
