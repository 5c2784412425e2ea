#pragma once
#include "platform/ui/Graphic.h"

namespace Zell::Entities {

// A UI graphic that draws nothing but still catches pointer events over its rectangle.
class Empty4Raycast : public platform::Graphic {
 public:
  void Populate(platform::DrawList&, const platform::UiDrawState&) override {}
};

}  // namespace Zell::Entities
