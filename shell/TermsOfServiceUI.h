#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The Terms of Service page.
class TermsOfServiceUI : public SupportPage {};

}  // namespace Plonq
