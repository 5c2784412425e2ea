#pragma once
#include <memory>

#include "helpers/zell/components/post/ImageEffect.h"
#include "helpers/zell/components/post/PostMaterial.h"

namespace Zell::Post {

// Turns the camera's image grey by `intensity` (0 none, 1 fully grey). Done
// on the CPU, as our renderer has no shaders.
class Grayscale : public ImageEffect {
 public:
  static constexpr const char* kShader = "Zell/PostProcessing/Grayscale";
  float intensity = 0;
  std::unique_ptr<PostMaterial> material;

  void Awake() override;
  void OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) override;
  // Tweens `intensity` from its current value over `time` seconds.
  void Animate(float time, float intensity);
};

}  // namespace Zell::Post
