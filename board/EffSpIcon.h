#pragma once
#include <functional>

#include "helpers/zell/Node.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class SpriteRenderer;
}  // namespace platform

namespace Zell::Application::Element {

// The big-money icon pop: the icon blows up to ten times its size while it fades, then ends.
class EffSpIcon : public Node {
 public:
  // The picture; the image (or else the sprite) on the node's own object unless set.
  platform::Ref<platform::Image> image;
  platform::Ref<platform::SpriteRenderer> sprite;

  // `action` (may be empty) runs when the fade ends, before the node ends.
  void ShowAni(std::function<void()> action);

  void OnStart() override;
};

}  // namespace Zell::Application::Element
