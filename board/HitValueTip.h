#pragma once
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace Zell::Application::Element {

// The value text that pops up at a struck cell: it grows, fades in and out and rises 100 units.
class HitValueTip : public Node {
 public:
  // The label; the text on the node's own object unless set.
  platform::Ref<platform::Text> txtNum;

  void SetColor(platform::Color color);
  // Does not hand the node back to its pool; the caller does.
  void ShowText(const std::string& str);

  void OnStart() override;
};

}  // namespace Zell::Application::Element
