#pragma once

namespace Plonq {

// What started a slot-machine run; it picks the run's table (the slot table or the hole table).
enum class SlotTriggerType : int {
  slot = 0,
  hole = 1,
};

}  // namespace Plonq
