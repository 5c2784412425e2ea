#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The More page.
class MoreUI : public SupportPage {};

}  // namespace Plonq
