/*
 * Turns the body of a time reply into whole Unix seconds or a reason for refusing it. Integers and
 * floating-point numbers take separate paths, because each needs its own range test before it can
 * become an int64_t.
 */
#include "player_state/ServerDateTime.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"

namespace Plonq {

std::optional<ServerDateTime> ServerDateTime::FromJson(std::string_view body, std::string* why) {
  // The reason is optional for the caller, so a null why is skipped.
  const auto fail = [why](const char* reason) -> std::optional<ServerDateTime> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const auto json = platform::JsonText::Parse(body, "time reply");
  if (json.is_discarded() || !json.is_object()) return fail("the reply is no JSON object");
  const auto it = json.find("time");
  if (it == json.end()) return fail("the reply has no \"time\"");
  if (it->is_number_integer()) {
    // The parser also calls unsigned values integers; 9223372036854775808 is one too many for
    // int64_t and is refused here.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return fail("\"time\" is out of range");
    return ServerDateTime{it->get<int64_t>()};
  }
  if (it->is_number_float()) {
    // A whole number written with a fraction or exponent (1.7e9) is still a time.
    const double t = it->get<double>();
    // The bound lies just under 2^63, about 9.223e18, which keeps the cast defined. 1.7e9 gives
    // 1700000000, while 1.5 is refused.
    if (std::isfinite(t) && t == std::trunc(t) && std::fabs(t) < 9.2e18)
      return ServerDateTime{static_cast<int64_t>(t)};
    return fail("\"time\" is no whole number");
  }
  return fail("\"time\" is not a number");
}

}  // namespace Plonq
