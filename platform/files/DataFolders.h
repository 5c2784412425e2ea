#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the game keeps its files: a persistent folder for saved data and a temporary one for caches
// the system may clear. Without an override they follow the XDG base directories:
//   persistent = $XDG_DATA_HOME/plonq   (default ~/.local/share/plonq)
//   temporary  = $XDG_CACHE_HOME/plonq  (default ~/.cache/plonq)
// An XDG variable that is unset, empty or relative is ignored, as the XDG rules ask. With an override
// D (the --data-dir flag) the folders are D and D/cache.
class DataFolders {
 public:
  struct Paths {
    std::filesystem::path persistent;
    std::filesystem::path temporary;
    bool operator==(const Paths&) const = default;
  };
  // Returns the value of an environment variable, nullopt when it is unset.
  using EnvGetter = std::function<std::optional<std::string>(std::string_view name)>;

  // Pure: the folders for this environment, HOME and override (empty = none). Nullopt when a folder
  // would need HOME and HOME is empty or relative.
  static std::optional<Paths> Resolve(const EnvGetter& env, std::string_view home,
                                      std::string_view overrideDir);
  // Resolve() on the process environment; HOME falls back to the user database entry.
  static std::optional<Paths> FromEnvironment(std::string_view overrideDir = {});

  explicit DataFolders(Paths paths);

  const Paths& paths() const { return paths_; }
  // The folder, created with its parents when missing; nullopt (with the reason logged) when it cannot
  // be created or is not a folder.
  std::optional<std::filesystem::path> Persistent() const;
  std::optional<std::filesystem::path> Temporary() const;

 private:
  Paths paths_;
};

}  // namespace platform
