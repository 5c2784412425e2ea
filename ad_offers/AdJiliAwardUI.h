#pragma once
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The bonus-time award dialog; while it is active no panel opens and no reward dialog is offered.
class AdJiliAwardUI : public RewardDialog {};

}  // namespace Plonq
