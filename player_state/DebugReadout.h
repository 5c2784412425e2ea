#pragma once

namespace Plonq {

// The read-out texts of the developer panel's page that player-state properties write into while
// that page exists; named after the page's fields.
enum class DebugReadout {
  buyBallAngelText,
  HoleText,
  Give10ballText,
  moneybuyballText,
  LoginDayText,
  TypeABText,
};

}  // namespace Plonq
