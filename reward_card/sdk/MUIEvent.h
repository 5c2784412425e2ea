#pragma once
#include <optional>

#include "reward_card/sdk/MUIEventParams.h"
#include "reward_card/sdk/enMUIEventID.h"

namespace Quenbrook::Sdk::Event {

// A pooled event of the SDK's bus.
struct MUIEvent {
  enMUIEventID m_eventID = enMUIEventID::None;
  std::optional<MUIEventParams> m_eventParams;
  bool m_inUse = false;

  // Frees the event for the pool; its parameters stay until the next use overwrites them.
  void Clear() {
    m_eventID = enMUIEventID::None;
    m_inUse = false;
  }
};

}  // namespace Quenbrook::Sdk::Event
