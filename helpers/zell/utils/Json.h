#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Zell {

// Built-in JSON resources under "Json/".
class Json {
 public:
  // The resource "Json/<filename>" read into a new T (T needs nlohmann's from_json);
  // nullopt with a log when it is missing or does not fit T.
  template <class T>
  static std::optional<T> Get(std::string_view filename) {
    auto doc = platform::Resources::LoadJson("Json/" + std::string(filename));
    if (!doc) {
      platform::Log::Error("Zell.Json: no resource Json/" + std::string(filename));
      return std::nullopt;
    }
    try {
      return doc->get<T>();
    } catch (const std::exception& e) {
      platform::Log::Error("Zell.Json: Json/" + std::string(filename) + " does not fit: " + e.what());
      return std::nullopt;
    }
  }
};

}  // namespace Zell
