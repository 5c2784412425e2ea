#pragma once

namespace Plonq {

// The money area of the current language: how amounts and some pictures are shown. OTHER is only
// the value before the first language choice.
enum class Area : int {
  OTHER = 0,
  USD = 1,
  PHP = 2,
  RP = 3,
};

}  // namespace Plonq
