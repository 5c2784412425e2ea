/*
 * Builds a slot row from given values and lists its six fields for JSON. The names keep the
 * leading underscore and must match the stored table's, whatever the accessors are called.
 */
#include "framework/game_cfg/SlotCfgEntry.h"

namespace Game::Cfg {

SlotCfgEntry::SlotCfgEntry(int mType, int mAddQty, double mProbability, double mAdProbability,
                           float mDuration, const std::string& mImg)
    : _mType(mType),
      _mAddQty(mAddQty),
      _mProbability(mProbability),
      _mAdProbability(mAdProbability),
      _mDuration(mDuration),
      _mImg(mImg) {}

void SlotCfgEntry::Fields(Corlane::JsonFields& f) {
  f("_mType", _mType);
  f("_mAddQty", _mAddQty);
  f("_mProbability", _mProbability);
  f("_mAdProbability", _mAdProbability);
  f("_mDuration", _mDuration);
  f("_mImg", _mImg);
}

}  // namespace Game::Cfg
