#pragma once
#include <cstdint>
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace Zell::Application::Element {

// The "+value" text that rises at a counter and fades, then goes back to its pool. Shown on every
// credit, so it plays as one pooled quick animation rather than two tween chains.
class EffAddNum : public Node {
 public:
  // The label; the text on the node's own object unless set.
  platform::Ref<platform::Text> txtNum;

  void SetColor(platform::Color color);
  void ShowText(const std::string& str);

  void OnStart() override;
  // The rise stops with the node's chains (hiding the node stops them too).
  void StopTweens(bool reset = false) override;
  void PauseTweens() override;
  void ResumeTweens() override;

 private:
  uint64_t play_ = 0;
};

}  // namespace Zell::Application::Element
