#pragma once

namespace Quenbrook::Sdk::Gift {

// The reward server's region; each has its own root address.
enum class Country { China = 0, Foreign = 1 };

}  // namespace Quenbrook::Sdk::Gift
