#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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
  static bool Bool(const nlohmann::json& j, std::string_view key, bool fallback) {
    const auto* v = Find(j, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
  }
  static std::string String(const nlohmann::json& j, std::string_view key, std::string fallback = "") {
    const auto* v = Find(j, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
  }
  // The object at `key`, or an empty object.
  static nlohmann::json Object(const nlohmann::json& j, std::string_view key) {
    const auto* v = Find(j, key);
    return v && v->is_object() ? *v : nlohmann::json::object();
  }
};

}  // namespace platform
