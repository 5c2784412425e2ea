#pragma once
#include <string>

#include "framework/core/SettingsBase.h"

namespace Corlane::Data {

// Where saved records go and how they are sealed. The save key lives only in the shipped asset, so
// builds and logs never carry it.
class DataSettings : public SettingsBase {
 public:
  std::string dataRootPath = "GameSaveData";  // folder under the persistent data folder
  bool isAesCrypted = true;
  std::string aesCryptKey;  // 16, 24 or 32 bytes; set by the asset

  std::string SettingsName() const override;
  int PriotyInWindow() const override { return 1; }
  void Fields(JsonFields& f) override;
};

}  // namespace Corlane::Data
