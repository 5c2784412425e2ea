#pragma once
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class SpriteRenderer;
class Image;
class CanvasGroup;
class Text;
class Button;
}  // namespace platform

namespace Zell {

// The components of a node's own object that animations and state setters
// act on. Each reads null when the object has none (or it was destroyed).
struct Components {
  platform::Ref<platform::RectTransform> uiRect;
  platform::Ref<platform::SpriteRenderer> spriteRenderer;
  platform::Ref<platform::Image> imageRenderer;
  platform::Ref<platform::CanvasGroup> opacityGroup;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Button> button;
};

}  // namespace Zell
