#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The reward list page, opened from the board.
class RewardListUI : public SupportPage {};

}  // namespace Plonq
