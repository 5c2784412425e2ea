/*
 * Passes template assets on to the scene, which builds the copy by template name, and maps asset
 * kinds to their catalogue words.
 */
#include "platform/resources/Asset.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace platform {

GameObject* Asset::Instantiate(Scene& scene, Transform* parent) const {
  if (type != Type::Template) {
    Log::Error("asset " + address + " is not a template");
    return nullptr;
  }
  return scene.Instantiate(templateName, parent);
}

const char* Asset::TypeName(Type t) {
  switch (t) {
    case Type::Template:
      return "template";
    case Type::Json:
      return "json";
    case Type::Text:
      return "text";
    case Type::Atlas:
      return "atlas";
  }
  // Reached only by a value outside the enum; each listed kind returns above.
  return "?";
}

}  // namespace platform
