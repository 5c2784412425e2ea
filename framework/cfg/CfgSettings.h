#pragma once
#include <string>

#include "framework/core/SettingsBase.h"

namespace Corlane::Cfg {

// Where the table and font assets live.
class CfgSettings : public SettingsBase {
 public:
  std::string cfgAssetDir = "Resources/Vanta/Cfgs";  // generator output; not read at run time
  std::string cfgCodeNamespace = "Game.Cfg";         // generator namespace; not read at run time
  std::string cfgAssetsLoadPath = "Vanta/Cfgs";
  std::string localFontsLoadPath = "Vanta/Fonts";

  std::string SettingsName() const override;
  int PriotyInWindow() const override { return 2; }
  void Fields(JsonFields& f) override;
};

}  // namespace Corlane::Cfg
