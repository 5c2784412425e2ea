/*
 * Maps the capsule machine's three saved values to JSON and, after a load, binds each to its
 * mirror so that changes are saved.
 */
#include "player_state/records/NiuDanData.h"

#include "player_state/records/RecordMirror.h"

namespace Plonq::Data {

void NiuDanData::Fields(Corlane::JsonFields& f) {
  f("isFirst", isFirst);
  f("time", time);
  f("niuDanCount", niuDanCount);
}

void NiuDanData::OnLoad() {
  subscriptions_.clear();
  BindMirror(*this, subscriptions_, IsFirst, isFirst);
  BindMirror(*this, subscriptions_, Time, time);
  BindMirror(*this, subscriptions_, NiuDanCount, niuDanCount);
}

}  // namespace Plonq::Data
