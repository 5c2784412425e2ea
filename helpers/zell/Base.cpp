/*
 * Fills one struct of component handles from the node's own object when it wakes; a component
 * attached later stays unseen until CacheComponents runs again, and an override of Awake has to
 * call that step itself.
 */
#include "helpers/zell/Base.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Zell {

void Base::Awake() { CacheComponents(); }

void Base::CacheComponents() {
  components.uiRect = GetComponent<platform::RectTransform>();
  components.spriteRenderer = GetComponent<platform::SpriteRenderer>();
  components.imageRenderer = GetComponent<platform::Image>();
  components.opacityGroup = GetComponent<platform::CanvasGroup>();
  components.text = GetComponent<platform::Text>();
  components.button = GetComponent<platform::Button>();
}

}  // namespace Zell
