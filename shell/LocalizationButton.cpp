/*
 * Chooses a normal and a disabled sprite for the money area, at Start and at each language update,
 * then compares the button's state with the shown sprite every frame. Polling in LateUpdate means
 * that code which enables or disables the button need not tell this component.
 */
#include "shell/LocalizationButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/I18NManager.h"

namespace Plonq {

void LocalizationButton::Awake() {
  btn = GetComponent<platform::Button>();
  img = GetComponent<platform::Image>();
  // Pictures replace the colour tint as the button's state change.
  if (btn) btn->transition = platform::Selectable::Transition::None;
}

void LocalizationButton::Start() { Apply(); }

void LocalizationButton::OnLanguageUpdate() { Apply(); }

void LocalizationButton::Apply() {
  platform::Image* image = img.get();
  if (!image) return;
  switch (I18NManager::area) {
    case Area::RP:
      normal_ = spID;
      disabled_ = spDisableID;
      break;
    case Area::PHP:
      normal_ = spPh;
      disabled_ = spDisablePh;
      break;
    default:
      normal_ = spEn;
      disabled_ = spDisableEn;
      break;
  }
  // Holds LateUpdate back until a pair is chosen; before that both names are empty and would blank
  // the image.
  picked_ = true;
  image->setSprite(normal_);
  image->SetNativeSize();
}

void LocalizationButton::LateUpdate() {
  platform::Image* image = img.get();
  platform::Button* button = btn.get();
  if (!picked_ || !image || !button) return;
  // Without a disabled picture the normal one stays.
  const std::string& want = button->IsInteractable() || disabled_.empty() ? normal_ : disabled_;
  if (image->sprite() != want) image->setSprite(want);
}

}  // namespace Plonq
