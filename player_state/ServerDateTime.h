#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plonq {

// The reply of the reward server's "/time" address: plain JSON {"time": Unix seconds}.
struct ServerDateTime {
  int64_t time = 0;

  // The reply, or nullopt with `why` set when the body is no JSON object or its "time" is missing or
  // no whole number; such a reply counts as failed, never as 1970-01-01.
  static std::optional<ServerDateTime> FromJson(std::string_view body, std::string* why = nullptr);
};

}  // namespace Plonq
