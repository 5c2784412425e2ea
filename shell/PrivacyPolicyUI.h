#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The Privacy Policy page.
class PrivacyPolicyUI : public SupportPage {};

}  // namespace Plonq
