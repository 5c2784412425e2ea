/*
 * Lists the three save settings under their stored JSON names and supplies the settings name.
 */
#include "framework/data/DataSettings.h"

namespace Corlane::Data {

std::string DataSettings::SettingsName() const { return "存档设置"; }

void DataSettings::Fields(JsonFields& f) {
  f("dataRootPath", dataRootPath);
  f("isAesCrypted", isAesCrypted);
  f("aesCryptKey", aesCryptKey);
}

}  // namespace Corlane::Data
