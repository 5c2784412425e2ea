#pragma once

namespace platform {
class Image;
}

namespace Plonq {

class M_GrayMaterial;

// Greys a UI image out and back. The grey material is made on first need and
// kept for the process; while greyed, the image's object draws a grey copy of
// the image's look in its place (the image itself is switched off).
class M_ImageGray {
 public:
  static void SetUIGray(platform::Image* img);
  // Back to the image's own look.
  static void Recovery(platform::Image* img);
  // Null until the first SetUIGray.
  static M_GrayMaterial* grayMat();
};

}  // namespace Plonq
