#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class GameObject;
class Scene;
class Transform;

// One loaded entry of the asset catalogue. Text and JSON assets carry their
// content; a template asset names a scene template to build copies from.
struct Asset {
  enum class Type { Template, Json, Text, Atlas };

  std::string address;
  Type type = Type::Text;
  std::string path;          // inside the assets folder; empty for templates
  std::string text;          // the file as read (json, text, atlas)
  nlohmann::json json;       // parsed content (json, atlas)
  std::string templateName;  // template assets

  // A copy of the template under `parent`; null (and a log) for other types.
  GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;

  static const char* TypeName(Type t);
};

}  // namespace platform
