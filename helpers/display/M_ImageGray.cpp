#include "helpers/display/M_ImageGray.h"

#include <memory>

#include "helpers/display/M_GrayMaterial.h"
#include "helpers/display/M_ImageGrayCopy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"

namespace Plonq {
namespace {

std::unique_ptr<M_GrayMaterial>& Material() {
  static std::unique_ptr<M_GrayMaterial> material;
  return material;
}

// Greying needs no shader asset here, so making the material cannot fail.
M_GrayMaterial& GetGrayMat() {
  // Material() only looks, so grayMat() can answer null; creation happens here alone.
  auto& material = Material();
  if (!material) material = std::make_unique<M_GrayMaterial>();
  return *material;
}

}  // namespace

M_GrayMaterial* M_ImageGray::grayMat() { return Material().get(); }

void M_ImageGray::SetUIGray(platform::Image* img) {
  if (!img) {
    platform::Log::Warning("M_ImageGray.SetUIGray: no image given");
    return;
  }
  GetGrayMat();
  auto* copy = img->GetComponent<M_ImageGrayCopy>();
  // An image that is already grey keeps its first saved state. Saving again would record the image
  // as off, and Recovery would then leave it hidden.
  if (!copy) {
    const bool wasEnabled = img->enabled();
    copy = img->gameObject().AddComponent<M_ImageGrayCopy>();
    copy->imageWasEnabled = wasEnabled;
    copy->setEnabled(wasEnabled);
    img->setEnabled(false);
  }
  copy->raycastTarget = img->raycastTarget;
}

void M_ImageGray::Recovery(platform::Image* img) {
  if (!img) {
    platform::Log::Warning("M_ImageGray.Recovery: no image given");
    return;
  }
  auto* copy = img->GetComponent<M_ImageGrayCopy>();
  if (!copy) return;
  // The saved flag is read before the copy is destroyed. The copy is also switched off at once, so
  // that it does not rely on when Destroy takes effect.
  img->setEnabled(copy->imageWasEnabled);
  copy->setEnabled(false);
  img->gameObject().scene().Destroy(copy);
}

}  // namespace Plonq
