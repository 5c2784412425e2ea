#pragma once
#include <string>
#include <vector>

#include "framework/core/SettingsBase.h"

namespace Corlane {

// The main settings: which managers start-up creates, by full type name, in order.
class VantaSettings : public SettingsBase {
 public:
  std::string resManager = "Vanta.Res.ResManager";  // names no type unless the asset sets it
  std::vector<std::string> otherManagers;
  bool hotFix = false;
  std::vector<std::string> customerDefineSymbols;

  std::string SettingsName() const override;
  int PriotyInWindow() const override { return -1; }
  bool IsFade() const override { return false; }
  void Fields(JsonFields& f) override;
};

}  // namespace Corlane
