#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Bitmap.h"

namespace Zell::Post {

// A full-screen effect on a camera's finished image. The engine has no image
// step of its own: whoever holds the camera's image calls OnRenderImage.
class ImageEffect : public platform::Behaviour {
 public:
  virtual void OnRenderImage(const platform::Bitmap& source, platform::Bitmap& destination) = 0;

 protected:
  // Our renderer has no shaders: drawing through a material copies the image.
  static void Blit(const platform::Bitmap& source, platform::Bitmap& destination);
};

}  // namespace Zell::Post
