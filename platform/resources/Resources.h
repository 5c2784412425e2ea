#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's built-in data, read by a path relative to the assets folder
// (Application::assetsPath()). A path that would leave that folder (absolute,
// or with a ".." step) is refused with a log, so data from a catalogue or a
// server can never make us read other files.
class Resources {
 public:
  struct TextAsset {
    std::string name;  // file name without its extension
    std::string text;
  };

  // The file at `path`, trying the extensions "", ".json" and ".txt" in that order.
  static std::optional<std::string> LoadText(std::string_view path);
  // LoadText parsed as JSON; nullopt (and a log) when missing or malformed.
  static std::optional<nlohmann::json> LoadJson(std::string_view path);
  // Every regular file directly inside `folder` ("" is the assets folder), sorted by name.
  static std::vector<TextAsset> LoadAll(std::string_view folder);

  // The full path of `path` inside the assets folder; nullopt when refused.
  static std::optional<std::filesystem::path> Resolve(std::string_view path);
};

}  // namespace platform
