#pragma once
#include <memory>

#include "helpers/zell/components/post/ImageEffect.h"
#include "helpers/zell/components/post/PostMaterial.h"

namespace Zell::Post {

// Makes bright parts of the camera's image glow. The bloom shader is not part
// of our renderer: its parameters and passes are set up and the image passes unchanged.
class Bloom : public ImageEffect {
 public:
  static constexpr const char* kShader = "Zell/PostProcessing/Bloom";
  float intensity = 0;
  float threshhold = 0;
  float blur = 0;
  bool extraBlur = false;
  std::unique_ptr<PostMaterial> material;
  // Quarter-screen work images, registered as textures while the effect lives.
  std::shared_ptr<platform::Bitmap> renderTexture1, renderTexture2;
  int renderTexture1Id = -1, renderTexture2Id = -1;
  // Blur passes run in the last image (for a test to count).
  int blurPasses = 0;

  void Awake() override;
  void OnDestroy() override;
  void OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) override;
};

}  // namespace Zell::Post
