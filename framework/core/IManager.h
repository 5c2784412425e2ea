#pragma once

namespace Corlane {

// A framework manager: created from its full type name at start-up, then started once.
class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Initialize() = 0;
};

}  // namespace Corlane
