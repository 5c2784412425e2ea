/*
 * Indexes the loaded rows by level for direct lookup. The index borrows pointers to rows owned by
 * _entryList, so it must be rebuilt whenever they are replaced.
 */
#include "framework/game_cfg/DialogCfg.h"

#include "platform/engine/Log.h"

namespace Game::Cfg {

bool DialogCfg::OnCfgLoad() {
  _entryDic.clear();
  if (_entryList.empty()) return true;
  _entryDic.reserve(_entryList.size());
  for (auto& row : _entryList) {
    if (!row) continue;
    if (!_entryDic.emplace(row->mLevel(), row.get()).second) {
      platform::Log::Error("tables: DialogCfg has level " + std::to_string(row->mLevel()) + " twice");
      // Emptied so a rejected table finds no level at all, not just those before the duplicate.
      _entryDic.clear();
      return false;
    }
    row->OnEntryLoad();
  }
  return true;
}

const DialogCfgEntry* DialogCfg::GetEntryByKey(int kId) const {
  auto it = _entryDic.find(kId);
  return it == _entryDic.end() ? nullptr : it->second;
}

}  // namespace Game::Cfg
