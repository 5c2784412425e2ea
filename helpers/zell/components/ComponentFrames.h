#pragma once
#include "helpers/zell/Node.h"

namespace Zell {

// Shows the frame rate in its UI text, about once every 30 frames.
class ComponentFrames : public Zell::Node {
 public:
  platform::Ref<platform::Text> text;
  float count = 0;
  float time = 0;
  float frames = 30;

  void OnStart() override;
  void Update() override;
};

// Shows the version text "1.0" in its UI text.
class ComponentVersion : public Zell::Node {
 public:
  platform::Ref<platform::Text> text;
  void OnStart() override;
};

}  // namespace Zell
