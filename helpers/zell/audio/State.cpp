/*
 * Accumulates a value per call and, with a positive pause, restarts a timer that sets it back to
 * 1.
 */
#include "helpers/zell/audio/State.h"

#include "platform/tween/Tweens.h"

namespace Zell::Audio {

// The reset callback captures this, so it must not outlive the record.
State::~State() { sequence.Kill(false); }

void State::Reset() {
  index = 0;
  value = 1;
}

double State::Update(double v) {
  ++index;
  value += v;
  if (pause > 0) {
    sequence.Kill(false);
    sequence = platform::Tweens::Sequence();
    sequence.AppendInterval(static_cast<float>(pause));
    sequence.AppendCallback([this] { Reset(); });
  }
  return value - v;
}

}  // namespace Zell::Audio
