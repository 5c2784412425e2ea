#pragma once
#include <string>

#include "platform/engine/Math.h"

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

// Colour and opacity of a node, set at once. Which component answers
// differs per operation, on purpose: SetFade changes the group opacity
// first, GetFade reads the sprite first, GetColor reads the UI image first,
// and SetColor paints every colour component the node has.
class Node_Color {
 public:
  // The UI image's colour, else the sprite renderer's, else opaque black.
  static platform::Color GetColor(Node* node);
  static void SetColor(Node* node, double r, double g, double b, double a = 1);
  // On the sprite renderer, the UI image and the UI text, each when present.
  static void SetColor(Node* node, platform::Color color);
  // Given components; a camera takes it as its background colour.
  static void SetColor(Node* node, platform::Camera* camera, platform::Color color);
  static void SetColor(Node* node, platform::SpriteRenderer* sprite, platform::Color color);
  static void SetColor(Node* node, platform::Image* image, platform::Color color);
  static void SetColor(Node* node, platform::Text* text, platform::Color color);
  static void SetColor(Node* node, platform::WorldText* text, platform::Color color);
  static void SetColor(Node* node, Material* material, platform::Color color);

  // Sprite alpha, else UI image alpha, else group opacity, else UI text
  // alpha; 0 when the node has none of them.
  static float GetFade(Node* node);
  static float GetFade(Node* node, platform::SpriteRenderer* sprite);
  static float GetFade(Node* node, platform::Image* image);
  static float GetFade(Node* node, platform::Text* text);
  static float GetFade(Node* node, platform::WorldText* text);
  static float GetFade(Node* node, Material* material);
  static float GetFade(Node* node, platform::CanvasGroup* group);

  // Exactly one component changes, the first of: group opacity, sprite
  // alpha, UI image alpha, UI text alpha. Other channels keep their values.
  static void SetFade(Node* node, double fade);
  static void SetFade(Node* node, platform::CanvasGroup* group, double fade);
  static void SetFade(Node* node, platform::SpriteRenderer* sprite, double fade);
  static void SetFade(Node* node, platform::Image* image, double fade);
  static void SetFade(Node* node, platform::Text* text, double fade);
  static void SetFade(Node* node, platform::WorldText* text, double fade);
  static void SetFade(Node* node, Material* material, double fade);

  // The sprite named by `path` in the built-in sprite table (none when the
  // table lacks it) on the UI image of the node's object, looked up now;
  // the image keeps its size.
  static void SetPrite(Node* node, const std::string& path);
};

}  // namespace Zell
