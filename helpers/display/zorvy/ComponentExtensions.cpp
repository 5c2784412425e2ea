/*
 * Finds a component's UI rectangle and maps numbers linearly from one range to another.
 */
#include "helpers/display/zorvy/ComponentExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Zorvy::Helper {

platform::RectTransform* ComponentExtensions::uiRect(const platform::Component* cp) {
  return cp ? cp->gameObject().GetComponent<platform::RectTransform>() : nullptr;
}

float ComponentExtensions::Remap(float value, float from1, float to1, float from2, float to2) {
  // Nothing is clamped: from 0..10 to 0..100, 5 gives 50 and 15 gives 150.
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace Zorvy::Helper
