/*
 * Records the blur parameters on a material created in Awake and copies the image; with radius 0
 * or no material it copies without recording anything.
 */
#include "helpers/zell/components/post/Blur.h"

namespace Zell::Post {

void Blur::Awake() {
  SkipFrameCalls();
  material = std::make_unique<PostMaterial>(kShader);
}

void Blur::OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) {
  if (radius == 0 || !material) return Blit(source, destination);
  material->SetFloat("horizontalStep", horizontalStep);
  material->SetFloat("verticalStep", verticalStep);
  material->SetFloat("radius", radius);
  Blit(source, destination);
}

}  // namespace Zell::Post
