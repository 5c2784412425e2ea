#pragma once
#include "platform/engine/Math.h"

namespace Zell {

class Material;

// Sets a material's main colour, always opaque.
class Material_Color {
 public:
  static void SetColor(Material* material, double r, double g, double b);
  // The colour's alpha is dropped.
  static void SetColor(Material* material, platform::Color color);
};

}  // namespace Zell
