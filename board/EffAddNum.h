#pragma once
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace Zell::Application::Element {

// The "+value" text that rises at a counter and fades, then goes back to its pool.
class EffAddNum : public Node {
 public:
  // The label; the text on the node's own object unless set.
  platform::Ref<platform::Text> txtNum;

  void SetColor(platform::Color color);
  void ShowText(const std::string& str);

  void OnStart() override;
};

}  // namespace Zell::Application::Element
