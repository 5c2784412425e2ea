#include <filesystem>
#include <system_error>

#include "framework/data/DataBase.h"
#include "framework/utils/PDebug.h"
#include "platform/files/Files.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Data {

platform::Task<bool> DataBase::SaveAsync() {
  // The text is taken now, so later changes to the record wait for the next save.
  const std::string text = CreateSaveString();
  const std::string folder = DirectoryPath();
  const std::string file = FilePath();
  co_await platform::Tasks::NextFrame();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    PDebug::LogError("DataBase.SaveAsync: the folder " + folder + " does not exist; " + file +
                     " was not written");
    co_return false;
  }
  if (text.empty() || !platform::Files::AtomicWrite(file, text)) {
    PDebug::LogError("DataBase.SaveAsync: " + file + " could not be written");
    co_return false;
  }
  co_return true;
}

}  // namespace Corlane::Data
