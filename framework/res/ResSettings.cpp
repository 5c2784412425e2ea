/*
 * Binds the resource settings to their stored keys, and turns the cache setting into the folder
 * that ClearNetResCache deletes whole.
 */
#include "framework/res/ResSettings.h"

#include <filesystem>
#include <system_error>

#include "framework/utils/PDebug.h"
#include "platform/engine/Application.h"

namespace Corlane::Res {

std::string ResSettings::SettingsName() const { return "资源管理器设置"; }

void ResSettings::Fields(JsonFields& f) {
  f("aaRootAssetPath", aaRootAssetPath);
  f("netResCachePath", netResCachePath);
  f("isShowWarnning", isShowWarnning);
  f("commonAssetsGroup", commonAssetsGroup);
}

// Asks for the settings on each call; when GetSettings gives null, a newly built ResSettings
// supplies the default folder.
std::string ResUtility::GetNetCacheRootPath() {
  namespace fs = std::filesystem;
  auto settings = SettingsBase::GetSettings<ResSettings>();
  std::string folder = settings ? settings->netResCachePath : ResSettings().netResCachePath;
  const fs::path relative(folder);
  // has_root_name catches a Windows path such as "C:cache", which counts as relative yet could
  // replace the data folder in the join below.
  bool inside = !folder.empty() && relative.is_relative() && !relative.has_root_name();
  // Parts are compared whole: "a..b" passes, while "a/../b" is refused even though it would end
  // inside.
  for (const auto& part : relative)
    if (part == "..") inside = false;
  if (!inside) {
    PDebug::LogWarning("ResSettings: netResCachePath \"" + folder +
                       "\" is not a folder inside the data folder; using NetResources");
    folder = ResSettings().netResCachePath;
  }
  return (fs::path(platform::Application::persistentDataPath()) / folder).string();
}

void ResUtility::ClearNetResCache() {
  const std::string root = GetNetCacheRootPath();
  std::error_code ec;
  if (std::filesystem::exists(root, ec)) {
    std::filesystem::remove_all(root, ec);
    if (ec) {
      PDebug::LogError("ClearNetResCache: " + root + ": " + ec.message());
      return;
    }
    PDebug::Log("Delete {0}", root);
  } else {
    PDebug::Log("{0} not exists", root);
  }
}

}  // namespace Corlane::Res
