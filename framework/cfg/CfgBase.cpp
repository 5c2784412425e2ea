/*
 * Finds a table's language overlay by name and hands it to the table's ApplyOverlay; failures are
 * logged and leave the caller running.
 */
#include "framework/cfg/CfgBase.h"

#include "framework/cfg/CfgSettings.h"
#include "framework/core/Vanta.h"
#include "framework/utils/PDebug.h"
#include "framework/utils/TypeName.h"
#include "platform/engine/Log.h"

namespace Corlane::Cfg {

void CfgBase::SetLanguage(SystemLanguage language) {
  // typeid on the object gives the derived table's class, so this one base method serves
  // differently named overlays.
  const std::string table = TypeName::SimpleOf(typeid(*this));
  const std::string overlayName = table + "_" + SystemLanguageName(language);
  // The settings asset is read afresh here, not the manager's copy.
  auto settings = Vanta::GetSettings<CfgSettings>();
  if (!settings) {
    platform::Log::Error("tables: no CfgSettings asset; the overlay " + overlayName + " is not applied");
    return;
  }
  auto overlay = Vanta::LoadSync(settings->cfgAssetsLoadPath + "/" + overlayName);
  if (!overlay) {
    PDebug::LogWarning("Load LocalCfg Asset Error " + overlayName);
    return;
  }
  // A table that does not override ApplyOverlay lands here whenever such an asset exists.
  if (!ApplyOverlay(*overlay))
    platform::Log::Error("tables: " + overlayName + " is not an overlay of " + table);
}

}  // namespace Corlane::Cfg
