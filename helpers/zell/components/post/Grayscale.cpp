/*
 * Mixes each pixel with its own grey value on the CPU, by an intensity that Animate can tween
 * between frames.
 */
#include "helpers/zell/components/post/Grayscale.h"

#include "platform/tween/Tweens.h"

namespace Zell::Post {

void Grayscale::Awake() {
  SkipFrameCalls();
  material = std::make_unique<PostMaterial>(kShader);
}

void Grayscale::OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) {
  if (intensity == 0 || !material) return Blit(source, destination);
  material->SetFloat("intensity", intensity);
  // Clamped because a factor outside 0 to 1 would push colours past grey or away from it; the
  // material still records the raw intensity.
  const float k = intensity < 0 ? 0 : intensity > 1 ? 1 : intensity;
  for (int y = 0; y < destination.height(); ++y)
    for (int x = 0; x < destination.width(); ++x) {
      platform::Color c = source.GetPixel(x, y);
      // The weights add up to 1, so white stays white. Pure red has grey 0.299; at k 0.5 it
      // becomes about (0.65, 0.15, 0.15).
      const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      c.r += (grey - c.r) * k;
      c.g += (grey - c.g) * k;
      c.b += (grey - c.b) * k;
      destination.SetPixel(x, y, c);
    }
}

void Grayscale::Animate(float time, float to) {
  platform::Ref<Grayscale> self(this);
  platform::Tweens::To<float>(
      this, [self] { return self ? self->intensity : 0.0f; },
      [self](float v) {
        // Both callbacks test the handle before touching the effect.
        if (self) self->intensity = v;
      },
      to, time);
}

}  // namespace Zell::Post
