/*
 * Supplies the settings name and ties four members to JSON keys spelled like the members
 * themselves.
 */
#include "framework/core/VantaSettings.h"

namespace Corlane {

std::string VantaSettings::SettingsName() const { return "主要设置"; }

void VantaSettings::Fields(JsonFields& f) {
  f("resManager", resManager);
  f("otherManagers", otherManagers);
  f("hotFix", hotFix);
  f("customerDefineSymbols", customerDefineSymbols);
}

}  // namespace Corlane
