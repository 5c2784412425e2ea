/*
 * Emits one draw command for the texture, or nothing while the id is negative.
 */
#include "platform/ui/RawImage.h"

namespace platform {

void RawImage::Populate(DrawList& out, const UiDrawState& state) {
  if (textureId < 0) return;
  DrawCmd cmd = BaseCommand(state);
  cmd.textureId = textureId;
  out.Add(std::move(cmd));
}

}  // namespace platform
