#pragma once
#include "framework/cfg/CfgTable.h"
#include "framework/game_cfg/FriteCfgEntry.h"

namespace Game::Cfg {

// Read as an ordered list of rows; it has no key column.
class FriteCfg : public Corlane::Cfg::CfgTable<FriteCfgEntry> {};

}  // namespace Game::Cfg
