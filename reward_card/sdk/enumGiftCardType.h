#pragma once

namespace Quenbrook::Sdk::Gift {

// The card panel's mode.
enum class enumGiftCardType { Get_Money = 0, CashOut_Money = 1, Reach_Limited = 2 };

}  // namespace Quenbrook::Sdk::Gift
