#pragma once

namespace Quenbrook::Sdk::Event {

// The SDK's own event ids; MAX_Tag is the number of handler slots and is never dispatched.
enum class enMUIEventID { None = 0, Reward_Status_Change = 1, MAX_Tag = 2 };

}  // namespace Quenbrook::Sdk::Event
