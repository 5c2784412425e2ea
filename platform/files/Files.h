#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// File operations that never throw: each returns false or nullopt on failure and logs why.
class Files {
 public:
  // Replaces `path` with `bytes` so that after a crash or power cut the file holds either the old or
  // the new content, never a mix: a temporary file in the same folder is written and flushed to disk,
  // renamed over the target, and the folder is flushed. On failure the old file is left untouched.
  static bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes);
  // The whole file; nullopt when it is missing or cannot be read.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);

  static bool Exists(const std::filesystem::path& path);
  // Removes a file or an empty folder. True when nothing is left at `path`, also when there was nothing.
  static bool Remove(const std::filesystem::path& path);
  // Moves a file or folder, replacing a file at `to`. Files also move between file systems.
  static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
  // Names of the entries of a folder (not "." or ".."), sorted.
  static std::optional<std::vector<std::string>> ListDir(const std::filesystem::path& folder);
  // A free name beside `file` for keeping a damaged copy of it: "<file>.bad-YYYYMMDD-HHMMSS" (UTC), with
  // "-2", "-3"... added when that name is taken, so every damaged copy is kept, not only the last.
  // A name is taken when it, or it followed by one of `sideSuffixes`, exists.
  static std::filesystem::path DamagedCopyPath(const std::filesystem::path& file,
                                               const std::vector<std::string>& sideSuffixes = {});
  // Creates the folder and its missing parents; true when it exists as a folder afterwards.
  static bool MakeDirs(const std::filesystem::path& folder);
};

}  // namespace platform
