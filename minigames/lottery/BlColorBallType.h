#pragma once

namespace Plonq {

// The colour of the balls in the lottery drum and of the drawn ball.
enum class BlColorBallType : int { white = 0, red = 1 };

}  // namespace Plonq
