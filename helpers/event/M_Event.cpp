/*
 * Frees a pooled event by resetting its id and in-use mark.
 */
#include "helpers/event/M_Event.h"

namespace Zorvy::Helper::Event {

void M_Event::Clear() {
  m_eventID = M_EventID::None;
  m_inUse = false;
}

}  // namespace Zorvy::Helper::Event
