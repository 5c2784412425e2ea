/*
 * Copies pixels at equal coordinates, without scaling, over the destination's size; an image
 * passed as both arguments is left alone.
 */
#include "helpers/zell/components/post/ImageEffect.h"

namespace Zell::Post {

void ImageEffect::Blit(const platform::Bitmap& source, platform::Bitmap& destination) {
  if (&source == &destination) return;
  for (int y = 0; y < destination.height(); ++y)
    for (int x = 0; x < destination.width(); ++x) destination.SetPixel(x, y, source.GetPixel(x, y));
}

}  // namespace Zell::Post
