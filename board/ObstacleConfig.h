#pragma once
#include <cstdint>
#include <string>

#include "board/ObstacleType.h"

namespace Plonq {

// Hit points and look of one cell type; a designer list of these lives on the cell manager.
struct ObstacleConfig {
  ObstacleType type = ObstacleType::empty;
  int32_t hp = 0;
  std::string sprite;
};

}  // namespace Plonq
