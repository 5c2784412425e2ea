#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace plonq::test {

// The damaged copies kept beside `file` ("<file>.bad-<time>[-n]"), without their side files
// ("-wal", "-shm", "-journal"), sorted by name.
inline std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> found;
  const std::string prefix = file.filename().string() + ".bad-";
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(file.parent_path(), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (!side) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace plonq::test
