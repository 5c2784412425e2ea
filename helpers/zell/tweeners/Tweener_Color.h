#pragma once
#include "platform/engine/Math.h"
#include "platform/tween/TweenRef.h"

namespace platform {
class Camera;
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;
class WorldText;
}  // namespace platform

namespace Zell {

class Material;
class Node;

// Opacity and colour appended to a node's open chain. The forms without a
// component pick one from the node; when it has none of the kinds they look
// for they append nothing and return an empty tween (the chain goes on).
class Tweener_Color {
 public:
  // On the group opacity, else the sprite, else the UI image, else the UI text.
  static platform::TweenRef Fade(Node* node, double time, double fade);
  static platform::TweenRef Fade(Node* node, platform::CanvasGroup* group, double time, double fade);
  static platform::TweenRef Fade(Node* node, platform::SpriteRenderer* sprite, double time, double fade);
  static platform::TweenRef Fade(Node* node, platform::Image* image, double time, double fade);
  static platform::TweenRef Fade(Node* node, platform::Text* text, double time, double fade);
  static platform::TweenRef Fade(Node* node, platform::WorldText* text, double time, double fade);
  static platform::TweenRef Fade(Node* node, Material* material, double time, double fade);

  static platform::TweenRef Color(Node* node, double time, double r, double g, double b, double a = 1);
  // On the sprite renderer, else the UI image.
  static platform::TweenRef Color(Node* node, double time, platform::Color colour);
  // A camera's background colour.
  static platform::TweenRef Color(Node* node, platform::Camera* camera, double time, platform::Color colour);
  static platform::TweenRef Color(Node* node, platform::SpriteRenderer* sprite, double time,
                                  platform::Color colour);
  static platform::TweenRef Color(Node* node, Material* material, double time, platform::Color colour);
  static platform::TweenRef Color(Node* node, platform::Image* image, double time, platform::Color colour);
  static platform::TweenRef Color(Node* node, platform::Text* text, double time, platform::Color colour);
  static platform::TweenRef Color(Node* node, platform::WorldText* text, double time, platform::Color colour);
};

}  // namespace Zell
