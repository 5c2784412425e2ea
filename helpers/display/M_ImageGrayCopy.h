#pragma once
#include "platform/ui/RawImage.h"

namespace Plonq {

// Stands in for a greyed image on the same object: draws the grey copy of the
// image's look with the image's colour, tint and fill turned grey, and takes
// its presses. Made and removed by M_ImageGray.
class M_ImageGrayCopy : public platform::RawImage {
 public:
  // Whether the image was drawing before it was greyed (restored by Recovery).
  bool imageWasEnabled = true;

  void Populate(platform::DrawList& out, const platform::UiDrawState& state) override;
};

}  // namespace Plonq
