#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/resources/JsonRead.h"

// Typed reads of a scene builder's designer values: a missing or malformed
// value takes the builder's fallback, so a damaged file never stops the game.
namespace Plonq::SceneValues {

inline platform::Vec2 V2(const nlohmann::json& j, std::string_view key, platform::Vec2 fallback) {
  const nlohmann::json* v = platform::JsonRead::Find(j, key);
  if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return fallback;
  const double x = (*v)[0].get<double>(), y = (*v)[1].get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMax || std::fabs(y) > kMax) {
    platform::Log::Warning("settings: \"" + std::string(key) + "\" is " + v->dump() +
                           ", out of range; using the default");
    return fallback;
  }
  return {static_cast<float>(x), static_cast<float>(y)};
}
// A value outside [lo, hi] is logged and takes the fallback, as a malformed one does.
inline float F(const nlohmann::json& j, std::string_view key, float fallback,
               float lo = -std::numeric_limits<float>::max(), float hi = std::numeric_limits<float>::max()) {
  return static_cast<float>(platform::JsonRead::Real(j, key, fallback, lo, hi));
}
inline int I(const nlohmann::json& j, std::string_view key, int fallback,
             int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max()) {
  return static_cast<int>(platform::JsonRead::Int(j, key, fallback, lo, hi));
}

// Bounds of the designer values that count objects to build or steps to take: far above any layout
// of the game, far below what would stall the start.
inline constexpr int kMaxCount = 64;
// Sorting orders and layers.
inline constexpr int kMaxOrder = 100000;
inline std::string S(const nlohmann::json& j, std::string_view key, const char* fallback) {
  return platform::JsonRead::String(j, key, fallback);
}
inline platform::Color C(const nlohmann::json& j, std::string_view key, const char* fallback) {
  return platform::Color::FromHex(S(j, key, fallback).c_str());
}
// The object at `key`, or an empty one; a view into `j`, which must outlive it (hence no temporaries).
inline const nlohmann::json& Obj(const nlohmann::json& j, std::string_view key) {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* v = platform::JsonRead::Find(j, key);
  return v && v->is_object() ? *v : empty;
}
const nlohmann::json& Obj(nlohmann::json&& j, std::string_view key) = delete;

// The builder's JSON object at `path`; an empty object (and a warning naming
// `what`) when it is missing, so every value takes its fallback.
inline nlohmann::json Load(const char* path, const char* what) {
  auto asset = Corlane::Res::BuiltinAssets::Load(path);
  if (!asset || !asset->json.is_object()) {
    platform::Log::Warning(std::string(what) + ": " + path + " is missing; using the built-in layout");
    return nlohmann::json::object();
  }
  return asset->json;
}

}  // namespace Plonq::SceneValues
