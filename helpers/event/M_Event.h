#pragma once
#include <memory>

#include "helpers/event/M_EventID.h"
#include "helpers/event/M_EventParams.h"

namespace Zorvy::Helper::Event {

// One reusable event object of the bus's pool.
class M_Event {
 public:
  M_EventID m_eventID = M_EventID::None;
  // Shared with the caller that made it; kept until a later dispatch with
  // parameters replaces it (Clear leaves it alone).
  std::shared_ptr<M_EventParams> m_eventParams;
  bool m_inUse = false;

  // Frees the object for the next dispatch: id None, not in use.
  void Clear();
};

}  // namespace Zorvy::Helper::Event

namespace Plonq {
using Zorvy::Helper::Event::M_Event;
}  // namespace Plonq
