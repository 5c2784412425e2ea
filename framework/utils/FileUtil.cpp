/*
 * Creates folders, empties them and writes whole files, logging failures through PDebug and
 * answering with a bool. The methods share no state and can be called in any order.
 */
#include "framework/utils/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "framework/utils/PDebug.h"

namespace Corlane {
namespace fs = std::filesystem;

bool FileUtil::CreateDirectory(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  // The error code decides, because create_directories also returns false when it simply had
  // nothing to create.
  if (ec) {
    PDebug::LogError("FileUtil.CreateDirectory " + path + ": " + ec.message());
    return false;
  }
  return true;
}

bool FileUtil::ClearDirectory(const std::string& path) {
  std::error_code ec;
  // A missing path, or one that is not a folder, counts as already clear.
  if (!fs::is_directory(path, ec)) return true;
  // Entries are gathered first, so nothing is deleted while the iterator is still walking the
  // folder.
  std::vector<fs::path> files, folders;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    // A link is removed as itself, never followed.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      folders.push_back(entry.path());
    } else {
      files.push_back(entry.path());
    }
  }
  bool ok = !ec;
  // The removal stands before `&& ok`, so one failure does not keep the remaining entries from
  // being tried.
  for (const auto& f : files) ok = fs::remove(f, ec) && ok;
  for (const auto& d : folders) ok = (fs::remove_all(d, ec) != static_cast<std::uintmax_t>(-1)) && !ec && ok;
  if (!ok) PDebug::LogError("FileUtil.ClearDirectory " + path + ": not everything could be deleted");
  return ok;
}

bool FileUtil::WriteFile(const std::string& writePath, std::string_view data) {
  std::ofstream out(writePath, std::ios::binary | std::ios::trunc);
  if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) {
    PDebug::LogError("FileUtil.WriteFile " + writePath + ": the file could not be written");
    return false;
  }
  return true;
}

}  // namespace Corlane
