#pragma once
#include "framework/cfg/CfgTable.h"
#include "framework/game_cfg/SlotsCfgEntry.h"

namespace Game::Cfg {

// Read as an ordered list of rows; it has no key column.
class SlotsCfg : public Corlane::Cfg::CfgTable<SlotsCfgEntry> {};

}  // namespace Game::Cfg
