#include "helpers/display/M_ImageGrayCopy.h"

#include "helpers/display/M_GrayMaterial.h"
#include "helpers/display/M_ImageGray.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace Plonq {

void M_ImageGrayCopy::Populate(platform::DrawList& out, const platform::UiDrawState& state) {
  auto* image = GetComponent<platform::Image>();
  M_GrayMaterial* material = M_ImageGray::grayMat();
  if (!image || !material) return;
  textureId = material->TextureFor(image->sprite());
  setColor(M_GrayMaterial::Gray(image->color()));
  setTint(M_GrayMaterial::Gray(image->tint()));
  platform::DrawCmd cmd = BaseCommand(state);
  cmd.textureId = textureId;
  if (image->type == platform::Image::Type::Filled) {
    // A fill of zero or less draws nothing, unless the method is None, where the amount does not
    // hide the image.
    if (image->fillAmount() <= 0 && image->fillMethod != platform::FillMethod::None) return;
    cmd.fill = image->fillMethod;
    cmd.fillOrigin = image->fillOrigin;
    cmd.fillAmount = image->fillAmount();
    cmd.fillClockwise = image->fillClockwise;
  }
  out.Add(std::move(cmd));
}

}  // namespace Plonq
