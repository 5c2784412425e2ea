/*
 * Sets the area's sprite on the image found in Awake, at Start and at each language update.
 */
#include "shell/LocalizationImage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "shell/I18NManager.h"

namespace Plonq {

void LocalizationImage::Awake() { img = GetComponent<platform::Image>(); }

void LocalizationImage::OnLanguageUpdate() {
  platform::Image* image = img.get();
  if (!image) return;
  switch (I18NManager::area) {
    case Area::RP:
      image->setSprite(spID);
      break;
    case Area::PHP:
      image->setSprite(spPh);
      break;
    default:
      image->setSprite(spEn);
      break;
  }
  // Comes after the sprite change, because the native size is the new sprite's.
  image->SetNativeSize();
}

}  // namespace Plonq
