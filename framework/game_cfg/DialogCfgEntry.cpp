/*
 * Builds a ladder row and lists its three integers under JSON names keeping the leading
 * underscore.
 */
#include "framework/game_cfg/DialogCfgEntry.h"

namespace Game::Cfg {

DialogCfgEntry::DialogCfgEntry(int mLevel, int mCount, int mNum)
    : _mLevel(mLevel), _mCount(mCount), _mNum(mNum) {}

void DialogCfgEntry::Fields(Corlane::JsonFields& f) {
  f("_mLevel", _mLevel);
  f("_mCount", _mCount);
  f("_mNum", _mNum);
}

}  // namespace Game::Cfg
