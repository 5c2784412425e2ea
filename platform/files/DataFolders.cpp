/*
 * Works out the data and cache folders and creates them when they are asked for. FromEnvironment()
 * gathers the variables and the home folder and leaves the choice to Resolve(), which creates
 * nothing. An object built from the resulting paths runs Ensure() on each Persistent() or
 * Temporary() call, so a folder deleted in between is made again.
 */
#include "platform/files/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kAppFolder = "plonq";

// An XDG base folder, or the default under HOME; nullopt when neither is usable.
std::optional<fs::path> BaseFolder(const DataFolders::EnvGetter& env, std::string_view variable,
                                   std::string_view home, std::string_view homeRelativeDefault) {
  if (env) {
    if (std::optional<std::string> value = env(variable)) {
      fs::path path(*value);
      // An empty value is not absolute either, so it falls through to the default just like "data"
      // would.
      if (path.is_absolute()) return path;
    }
  }
  fs::path homePath(home);
  if (!homePath.is_absolute()) return std::nullopt;
  return homePath / homeRelativeDefault;
}

std::optional<fs::path> Ensure(const fs::path& folder, std::string_view role) {
  std::error_code error;
  fs::create_directories(folder, error);
  // Makes an error for a path that exists but is no folder, so that the log below has a reason to
  // give.
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    Log::Error("files: cannot create the " + std::string(role) + " folder '" + folder.string() +
               "': " + error.message());
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<DataFolders::Paths> DataFolders::Resolve(const EnvGetter& env, std::string_view home,
                                                       std::string_view overrideDir) {
  // An override is taken as given, even if relative, and gets no app folder appended; the
  // environment and home are not looked at.
  if (!overrideDir.empty()) {
    fs::path root(overrideDir);
    return Paths{root, root / "cache"};
  }
  std::optional<fs::path> data = BaseFolder(env, "XDG_DATA_HOME", home, ".local/share");
  std::optional<fs::path> cache = BaseFolder(env, "XDG_CACHE_HOME", home, ".cache");
  // Home matters only for a variable that gave no folder: with both XDG variables absolute, an
  // empty home still succeeds.
  if (!data || !cache) {
    Log::Error(
        "files: no data folder: HOME is not an absolute path and no XDG folder is set; use --data-dir");
    return std::nullopt;
  }
  return Paths{*data / kAppFolder, *cache / kAppFolder};
}

std::optional<DataFolders::Paths> DataFolders::FromEnvironment(std::string_view overrideDir) {
  const EnvGetter env = [](std::string_view name) -> std::optional<std::string> {
    // Copied because a string_view need not end in the NUL that getenv relies on.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr && value[0] == '/') {
    home = value;
  } else {
    // HOME can be missing under some service managers; the user database still knows the folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no figure, hence the fixed size. The entry's strings point into
    // this buffer, so the folder is copied into home while the buffer lives.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also returns 0, but with found left null; home then stays empty.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      home = found->pw_dir;
    }
  }
  return Resolve(env, home, overrideDir);
}

DataFolders::DataFolders(Paths paths) : paths_(std::move(paths)) {}

std::optional<fs::path> DataFolders::Persistent() const { return Ensure(paths_.persistent, "data"); }

std::optional<fs::path> DataFolders::Temporary() const { return Ensure(paths_.temporary, "cache"); }

}  // namespace platform
