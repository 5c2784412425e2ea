#pragma once
#include "framework/cfg/CfgTable.h"
#include "framework/game_cfg/SlotCfgEntry.h"

namespace Game::Cfg {

// Read as an ordered list of rows; it has no key column.
class SlotCfg : public Corlane::Cfg::CfgTable<SlotCfgEntry> {};

}  // namespace Game::Cfg
