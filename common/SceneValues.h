#pragma once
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
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}
inline float F(const nlohmann::json& j, std::string_view key, float fallback) {
  return static_cast<float>(platform::JsonRead::Number(j, key, fallback));
}
inline int I(const nlohmann::json& j, std::string_view key, int fallback) {
  return static_cast<int>(platform::JsonRead::Number(j, key, fallback));
}
inline std::string S(const nlohmann::json& j, std::string_view key, const char* fallback) {
  return platform::JsonRead::String(j, key, fallback);
}
inline platform::Color C(const nlohmann::json& j, std::string_view key, const char* fallback) {
  return platform::Color::FromHex(S(j, key, fallback).c_str());
}
inline nlohmann::json Obj(const nlohmann::json& j, std::string_view key) {
  const nlohmann::json* v = platform::JsonRead::Find(j, key);
  return v && v->is_object() ? *v : nlohmann::json::object();
}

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
