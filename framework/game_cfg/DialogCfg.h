#pragma once
#include <unordered_map>

#include "framework/cfg/CfgTable.h"
#include "framework/game_cfg/DialogCfgEntry.h"

namespace Game::Cfg {

// The free-balls ladder, keyed by level (mLevel).
class DialogCfg : public Corlane::Cfg::CfgTable<DialogCfgEntry> {
 public:
  // Indexes the rows by level; a level that appears twice makes the table unusable (logged).
  bool OnCfgLoad() override;
  // The row of that level, or null.
  const DialogCfgEntry* GetEntryByKey(int kId) const;

 private:
  std::unordered_map<int, DialogCfgEntry*> _entryDic;  // built at load, not stored
};

}  // namespace Game::Cfg
