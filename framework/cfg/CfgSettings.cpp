/*
 * Binds the path settings to their stored key names; renaming a key here detaches it from existing
 * settings assets.
 */
#include "framework/cfg/CfgSettings.h"

namespace Corlane::Cfg {

std::string CfgSettings::SettingsName() const { return "游戏配置路径设置"; }

void CfgSettings::Fields(JsonFields& f) {
  f("cfgAssetDir", cfgAssetDir);
  f("cfgCodeNamespace", cfgCodeNamespace);
  f("cfgAssetsLoadPath", cfgAssetsLoadPath);
  f("localFontsLoadPath", localFontsLoadPath);
}

}  // namespace Corlane::Cfg
