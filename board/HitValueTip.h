#pragma once
#include <cstdint>
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/QuickAnimator.h"

namespace platform {
class Text;
}

namespace Zell::Application::Element {

// The alpha a node's fade animates: its group's, else its sprite's, image's or text's (the order
// the node library's fade takes).
platform::QuickBinding<float> FadeBinding(Node* node);

// The value text that pops up at a struck cell: it grows, fades in and out and rises 100 units.
// Shown on every hit, so it plays as one pooled quick animation rather than three tween chains.
class HitValueTip : public Node {
 public:
  // The label; the text on the node's own object unless set.
  platform::Ref<platform::Text> txtNum;

  void SetColor(platform::Color color);
  // Does not hand the node back to its pool; the caller does.
  void ShowText(const std::string& str);

  void OnStart() override;
  // The pop-up stops with the node's chains (hiding the node stops them too).
  void StopTweens(bool reset = false) override;
  void PauseTweens() override;
  void ResumeTweens() override;

 private:
  uint64_t play_ = 0;
};

}  // namespace Zell::Application::Element
