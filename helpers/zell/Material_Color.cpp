/*
 * Writes a material's main colour from three channels with alpha fixed at 1, so (1, 0, 0, 0.5) is
 * stored as (1, 0, 0, 1); both overloads go through one null check.
 */
#include "helpers/zell/Material_Color.h"

#include "helpers/zell/Material.h"
#include "platform/engine/Log.h"

namespace Zell {

void Material_Color::SetColor(Material* material, double r, double g, double b) {
  if (!material) {
    platform::Log::Warning("zell: Material_Color::SetColor on a null material is ignored");
    return;
  }
  material->SetColor(Material::kMainColor,
                     {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f});
}

void Material_Color::SetColor(Material* material, platform::Color color) {
  SetColor(material, color.r, color.g, color.b);
}

}  // namespace Zell
