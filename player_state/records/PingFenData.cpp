/*
 * Maps the rating prompt's two saved values to JSON and binds them to their mirrors after a load.
 */
#include "player_state/records/PingFenData.h"

#include "player_state/records/RecordMirror.h"

namespace Plonq::Data {

void PingFenData::Fields(Corlane::JsonFields& f) {
  f("time", time);
  f("isStart", isStart);
}

void PingFenData::OnLoad() {
  subscriptions_.clear();
  BindMirror(*this, subscriptions_, Time, time);
  BindMirror(*this, subscriptions_, IsStart, isStart);
}

}  // namespace Plonq::Data
