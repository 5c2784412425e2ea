/*
 * Builds a row and lists its two integers under JSON names keeping the leading underscore.
 */
#include "framework/game_cfg/FriteCfgEntry.h"

namespace Game::Cfg {

FriteCfgEntry::FriteCfgEntry(int mId, int mProbability) : _mId(mId), _mProbability(mProbability) {}

void FriteCfgEntry::Fields(Corlane::JsonFields& f) {
  f("_mId", _mId);
  f("_mProbability", _mProbability);
}

}  // namespace Game::Cfg
