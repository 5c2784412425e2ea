#pragma once
#include <string>
#include <vector>

#include "framework/core/SettingsBase.h"

namespace Corlane::Res {

// Settings of the resource managers: where the network image cache keeps its copies.
class ResSettings : public SettingsBase {
 public:
  std::string aaRootAssetPath = "AssetsByAddress";
  std::string netResCachePath = "NetResources";
  bool isShowWarnning = true;
  std::vector<std::string> commonAssetsGroup{"Common"};

  // The project's folder of assets loaded by address; a tool's value, not read by the running game.
  std::string AARootPath() const { return "Assets/" + aaRootAssetPath; }

  std::string SettingsName() const override;
  int PriotyInWindow() const override { return 3; }
  void Fields(JsonFields& f) override;
};

// Where the network image cache lives.
class ResUtility {
 public:
  // The persistent data folder joined with netResCachePath. A value that would leave the data folder
  // (absolute, or with "..") is refused for the default "NetResources".
  static std::string GetNetCacheRootPath();
  // Deletes the cache folder with everything in it; a manager's list in memory is not touched.
  static void ClearNetResCache();
};

}  // namespace Corlane::Res
