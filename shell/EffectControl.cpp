/*
 * Checks the money area in Start alone, so a later language change neither hides nor restores the
 * child.
 */
#include "shell/EffectControl.h"

#include "helpers/display/ComponentExtensions.h"
#include "platform/engine/GameObject.h"
#include "shell/I18NManager.h"

namespace Plonq {

void EffectControl::Start() {
  if (I18NManager::area == Area::USD) return;
  ComponentExtensions::SetActive(transform().Find("paypal"), false);
}

}  // namespace Plonq
