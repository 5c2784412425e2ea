/*
 * Raises onClick for left-button clicks while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform
