#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The Settings page.
class SettingsUI : public SupportPage {};

}  // namespace Plonq
