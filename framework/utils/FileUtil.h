#pragma once
#include <string>
#include <string_view>

namespace Corlane {

// Folder and file chores. Nothing throws: a failure is logged and answered with false.
class FileUtil {
 public:
  // Creates the folder with any missing parents unless it exists.
  static bool CreateDirectory(const std::string& path);
  // Deletes every file directly in the folder, then every subfolder with its content; the folder stays.
  static bool ClearDirectory(const std::string& path);
  // Creates or truncates the file and writes all bytes.
  static bool WriteFile(const std::string& writePath, std::string_view data);
};

}  // namespace Corlane
