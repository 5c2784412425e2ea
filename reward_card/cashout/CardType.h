#pragma once

namespace Plonq {

// The gift cards of the redeem page.
enum class CardType : int { None = 0, SEPHORA = 1, amazon = 2 };

}  // namespace Plonq
