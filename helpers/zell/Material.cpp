/*
 * Stores colours by property name in a map searched directly with a string_view, so a key string
 * is built only on a property's first write; reading an unset property adds nothing.
 */
#include "helpers/zell/Material.h"

namespace Zell {

std::shared_ptr<Material> Material::Create(std::string name) {
  return std::make_shared<Material>(std::move(name));
}

platform::Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? platform::Color::white() : it->second;
}

void Material::SetColor(std::string_view property, platform::Color c) {
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), c);
  else
    it->second = c;
}

}  // namespace Zell
