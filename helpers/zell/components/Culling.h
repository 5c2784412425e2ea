#pragma once
#include <array>
#include <optional>

#include "platform/engine/Component.h"

namespace Zell {

// Makes its camera cull nothing: before each cull the camera's culling matrix
// becomes an orthographic box of +-99999 units. Our 2D renderer draws every
// drawable in view without a culling matrix of its own, so the override is
// kept here for a renderer that culls (`cullingMatrix`, none while disabled).
class Culling : public platform::Behaviour {
 public:
  using Matrix = std::array<float, 16>;  // column-major

  std::optional<Matrix> cullingMatrix;

  void OnPreCull();
  void OnDisable() override { cullingMatrix.reset(); }

  // The box combined with the camera's world-to-camera matrix.
  static Matrix BoxFor(const Matrix& worldToCamera);
  static Matrix Multiply(const Matrix& a, const Matrix& b);
};

}  // namespace Zell
