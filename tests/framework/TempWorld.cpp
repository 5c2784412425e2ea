/*
 * Puts the framework's settings files together as JSON strings and writes them into a test's
 * temporary assets folder.
 */
#include "TempWorld.h"

namespace fwtest {

TempWorld::TempWorld() : TestFolders({"test.framework", "1.0", "FrameworkTest"}, "fw") {}

void TempWorld::WriteVantaSettings(const std::string& resManager,
                                   const std::string& otherManagersJson) const {
  // resManager gets its quotes here, while otherManagersJson goes in as it is and must already be
  // a JSON array, such as "[]".
  WriteAsset("Vanta/Settings/VantaSettings.json",
             "{\"resManager\": \"" + resManager + "\", \"otherManagers\": " + otherManagersJson + "}");
}

void TempWorld::WriteCfgSettings() const {
  WriteAsset("Vanta/Settings/CfgSettings.json", "{\"cfgAssetsLoadPath\": \"Vanta/Cfgs\"}");
}

void TempWorld::WriteDataSettings(bool encrypted, const std::string& key) const {
  WriteAsset("Vanta/Settings/DataSettings.json",
             std::string("{\"dataRootPath\": \"GameSaveData\", \"isAesCrypted\": ") +
                 (encrypted ? "true" : "false") + ", \"aesCryptKey\": \"" + key + "\"}");
}

}  // namespace fwtest
