/*
 * Builds a reward row and lists its fields for JSON; the probability is text here, not a number.
 */
#include "framework/game_cfg/ReWardCfgEntry.h"

namespace Game::Cfg {

ReWardCfgEntry::ReWardCfgEntry(int mid, const std::string& mContent, const std::string& mProbability)
    : _mid(mid), _mContent(mContent), _mProbability(mProbability) {}

void ReWardCfgEntry::Fields(Corlane::JsonFields& f) {
  f("_mid", _mid);
  f("_mContent", _mContent);
  f("_mProbability", _mProbability);
}

}  // namespace Game::Cfg
