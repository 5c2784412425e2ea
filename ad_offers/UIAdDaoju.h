#pragma once
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The board-prop reward dialog; the screen hub only holds it for the board.
class UIAdDaoju : public RewardDialog {};

}  // namespace Plonq
