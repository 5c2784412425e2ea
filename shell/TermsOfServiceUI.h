#pragma once
#include "shell/TextPage.h"

namespace Plonq {

// The Terms of Service page.
class TermsOfServiceUI : public TextPage {
 public:
  static constexpr const char* Path = "Support/TermsOfServiceUI";
};

}  // namespace Plonq
