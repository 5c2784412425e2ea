#include "platform/sdk/JsonlFile.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace platform {

bool JsonlFile::Append(const nlohmann::json& line) {
  // Replacement characters instead of a failure for text that is not UTF-8.
  return AppendText(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonlFile::Append(const nlohmann::ordered_json& line) {
  return AppendText(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool JsonlFile::AppendText(const std::string& text) {
  bool ok = !path_.empty();
  if (ok) {
    auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty() && !Files::Exists(folder)) Files::MakeDirs(folder);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (!ok && !failing_)
    Log::Error("sdk: cannot append to " + (path_.empty() ? std::string("(no path)") : path_));
  failing_ = !ok;
  return ok;
}

}  // namespace platform
