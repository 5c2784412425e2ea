/*
 * Builds a culling matrix for a huge box around the camera just before it culls. The box comes
 * from three matrices multiplied together: world to camera, a shift along z, then an orthographic
 * projection.
 */
#include "helpers/zell/components/Culling.h"

#include "platform/engine/Transform.h"

namespace Zell {

namespace {
Culling::Matrix Identity() {
  Culling::Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}
Culling::Matrix Ortho(float l, float r, float b, float t, float n, float f) {
  Culling::Matrix m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}
Culling::Matrix Translate(float x, float y, float z) {
  Culling::Matrix m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}
}  // namespace

// With column-major storage, element (row r, column c) sits at c * 4 + r. The product applies b to
// a point first and a second, so swapping the arguments changes the result.
Culling::Matrix Culling::Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
  return out;
}

// The projection alone covers only z from -0.01 to -99999, in front of the camera. Shifting by
// half that depth centres the box, so it reaches about 49999.5 units both ahead and behind.
Culling::Matrix Culling::BoxFor(const Matrix& worldToCamera) {
  return Multiply(Multiply(Ortho(-99999, 99999, -99999, 99999, 0.01f, 99999), Translate(0, 0, -49999.5f)),
                  worldToCamera);
}

void Culling::OnPreCull() {
  if (!isActiveAndEnabled()) return;
  // Our camera only moves: its world-to-camera matrix is the inverse translation.
  const platform::Vec3 p = transform().position();
  cullingMatrix = BoxFor(Translate(-p.x, -p.y, -p.z));
}

}  // namespace Zell
