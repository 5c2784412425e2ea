#pragma once
#include <memory>

#include "helpers/zell/components/post/ImageEffect.h"
#include "helpers/zell/components/post/PostMaterial.h"

namespace Zell::Post {

// Blurs the camera's image. The blur shader is not part of our renderer: its
// parameters are set and the image passes unchanged.
class Blur : public ImageEffect {
 public:
  static constexpr const char* kShader = "Zell/PostProcessing/Blur";
  float horizontalStep = 0;
  float verticalStep = 0;
  float radius = 0;
  std::unique_ptr<PostMaterial> material;

  void Awake() override;
  void OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) override;
};

}  // namespace Zell::Post
