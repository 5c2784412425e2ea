#pragma once
#include "framework/cfg/CfgTable.h"
#include "framework/game_cfg/ReWardCfgEntry.h"

namespace Game::Cfg {

// Read as an ordered list of rows; it has no key column.
class ReWardCfg : public Corlane::Cfg::CfgTable<ReWardCfgEntry> {};

}  // namespace Game::Cfg
