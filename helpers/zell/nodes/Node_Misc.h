#pragma once
#include <string>
#include <string_view>

namespace Zell {

class Material;
class Node;

// Parent, layer, material and sprite of a node.
class Node_Misc {
 public:
  // A sprite named by its path in the built-in sprite table.
  struct Path {
    std::string value;
  };

  // The node on the parent object; null without a parent or when the
  // parent carries no node.
  static Node* GetParent(Node* node);
  // Under `parent`'s object, or at the scene root for null; `transform`
  // true keeps the world position, false the local values.
  static void SetParent(Node* node, Node* parent, bool transform = false);
  // The object's own layer; its children keep theirs.
  static void SetLayer(Node* node, int layer);
  // The material's main colour becomes the UI image's tint. Sprite
  // renderers draw without materials; they are left as they are.
  static void SetMaterial(Node* node, Material* material);
  // On the sprite renderer; on the UI image, which then takes the
  // sprite's native size. "" is no sprite.
  static void SetSprite(Node* node, const std::string& sprite);
  // The sprite at `path` (none when the table lacks it), as above.
  static void SetSprite(Node* node, const Path& path);
  static void ChangeSprite(Node* node, const std::string& sprite) { SetSprite(node, sprite); }
  // The sprite at `path`, or "" (no sprite) when the table has none.
  static std::string LoadSprite(std::string_view path);
};

}  // namespace Zell
