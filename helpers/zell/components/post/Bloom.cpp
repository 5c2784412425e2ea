/*
 * Prepares bloom parameters on a material and copies the source image to the destination. Awake
 * creates the material and two registered work images, whose ids OnDestroy gives back.
 * OnRenderImage therefore needs Awake first, and without a material it only copies.
 */
#include "helpers/zell/components/post/Bloom.h"

#include "platform/render/Renderer.h"
#include "platform/render/TextureRegistry.h"

namespace Zell::Post {

void Bloom::Awake() {
  SkipFrameCalls();
  const int w = platform::Renderer::kLogicalWidth / 4, h = platform::Renderer::kLogicalHeight / 4;
  renderTexture1 = std::make_shared<platform::Bitmap>(w, h);
  renderTexture2 = std::make_shared<platform::Bitmap>(w, h);
  renderTexture1Id = platform::TextureRegistry::Register(renderTexture1);
  renderTexture2Id = platform::TextureRegistry::Register(renderTexture2);
  material = std::make_unique<PostMaterial>(kShader);
}

void Bloom::OnDestroy() {
  if (renderTexture1Id >= 0) platform::TextureRegistry::Unregister(renderTexture1Id);
  if (renderTexture2Id >= 0) platform::TextureRegistry::Unregister(renderTexture2Id);
  // Resetting to -1 keeps a repeated OnDestroy from unregistering the same ids twice.
  renderTexture1Id = renderTexture2Id = -1;
}

void Bloom::OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) {
  blurPasses = 0;
  if (intensity == 0 || !material) return Blit(source, destination);
  // One pixel as a fraction of the image, the unit for the offsets below; an empty image gives 0
  // instead of a division by zero.
  const float w = source.width() > 0 ? 1.0f / source.width() : 0;
  const float h = source.height() > 0 ? 1.0f / source.height() : 0;
  // A threshold of 1 would divide by zero; nothing is bright beyond white.
  const float spread = threshhold < 1 ? intensity / (1 - threshhold) : 0;
  // With threshold 0.5 and intensity 1 the spread is 1 / 0.5 = 2, so the remaining range above the
  // threshold is stretched to full strength.
  material->SetVector("_Parameter", {0, 0, threshhold, spread});
  material->SetVector("_OffsetsA", {1.5f * w, 1.5f * h, -1.5f * w, 1.5f * h});
  material->SetVector("_OffsetsB", {-1.5f * w, -1.5f * h, 1.5f * w, -1.5f * h});
  const int rounds = extraBlur ? 2 : 1;
  for (int i = 0; i < rounds; ++i) {
    // Horizontal offsets come first, then vertical ones under the same names, which replace them
    // in the material. At blur 1 the outer offset is 1.5 * 4 = 6 source pixels and the inner one
    // 2.
    material->SetVector("_OffsetsA", {1.5f * w * 4 * blur, 0, -1.5f * w * 4 * blur, 0});
    material->SetVector("_OffsetsB", {0.5f * w * 4 * blur, 0, -0.5f * w * 4 * blur, 0});
    material->SetVector("_OffsetsA", {0, 1.5f * h * 4 * blur, 0, -1.5f * h * 4 * blur});
    material->SetVector("_OffsetsB", {0, 0.5f * h * 4 * blur, 0, -0.5f * h * 4 * blur});
    // One horizontal and one vertical pass per round, so the count ends at 2, or 4 with extraBlur.
    blurPasses += 2;
  }
  material->SetTexture("_Bloom", renderTexture2Id);
  Blit(source, destination);
}

}  // namespace Zell::Post
