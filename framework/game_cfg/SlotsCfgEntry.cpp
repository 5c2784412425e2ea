/*
 * Fills a reward row either from constructor arguments or through a field visitor that pairs JSON
 * keys with members.
 */
#include "framework/game_cfg/SlotsCfgEntry.h"

namespace Game::Cfg {

SlotsCfgEntry::SlotsCfgEntry(int mType, int mAddQty, double mProbability)
    : _mType(mType), _mAddQty(mAddQty), _mProbability(mProbability) {}

void SlotsCfgEntry::Fields(Corlane::JsonFields& f) {
  f("_mType", _mType);
  f("_mAddQty", _mAddQty);
  f("_mProbability", _mProbability);
}

}  // namespace Game::Cfg
