#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace platform {

// Typed reads of settings fields that never throw: a missing field, or one of
// the wrong type, yields the fallback.
class JsonRead {
 public:
  static const nlohmann::json* Find(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  static double Number(const nlohmann::json& j, std::string_view key, double fallback) {
    const auto* v = Find(j, key);
    return v && v->is_number() ? v->get<double>() : fallback;
  }
  // A number in [lo, hi] (a fraction is cut toward zero). A missing value, or one of another type,
  // yields the fallback silently; a number out of range, or not finite, is logged (naming `key`) and
  // yields the fallback too, so a huge designer value can neither overflow nor be obeyed.
  static std::int64_t Int(const nlohmann::json& j, std::string_view key, std::int64_t fallback,
                          std::int64_t lo = std::numeric_limits<std::int32_t>::min(),
                          std::int64_t hi = std::numeric_limits<std::int32_t>::max()) {
    const auto* v = Find(j, key);
    if (!v || !v->is_number()) return fallback;
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo)
        return static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
      const auto n = v->get<std::int64_t>();
      if (n >= lo && n <= hi) return n;
    } else {
      const double d = std::trunc(v->get<double>());
      if (std::isfinite(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
        return static_cast<std::int64_t>(d);
    }
    OutOfRange(key, *v, std::to_string(lo), std::to_string(hi), std::to_string(fallback));
    return fallback;
  }
  // A finite number in [lo, hi]; otherwise as Int.
  static double Real(const nlohmann::json& j, std::string_view key, double fallback,
                     double lo = -std::numeric_limits<float>::max(),
                     double hi = std::numeric_limits<float>::max()) {
    const auto* v = Find(j, key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    if (std::isfinite(d) && d >= lo && d <= hi) return d;
    OutOfRange(key, *v, std::to_string(lo), std::to_string(hi), std::to_string(fallback));
    return fallback;
  }
  static bool Bool(const nlohmann::json& j, std::string_view key, bool fallback) {
    const auto* v = Find(j, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
  }
  static std::string String(const nlohmann::json& j, std::string_view key, std::string fallback = "") {
    const auto* v = Find(j, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
  }
  static void OutOfRange(std::string_view key, const nlohmann::json& value, const std::string& lo,
                         const std::string& hi, const std::string& fallback) {
    Log::Warning("settings: \"" + std::string(key) + "\" is " + value.dump() + ", outside " + lo + " to " +
                 hi + "; using " + fallback);
  }
  // The object at `key`, or an empty object.
  static nlohmann::json Object(const nlohmann::json& j, std::string_view key) {
    const auto* v = Find(j, key);
    return v && v->is_object() ? *v : nlohmann::json::object();
  }
};

}  // namespace platform
