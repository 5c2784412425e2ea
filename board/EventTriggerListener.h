#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class GameObject;
}

namespace Plonq {

// Turns the pointer events on its object into plain callbacks that get the listener's object.
class EventTriggerListener : public platform::Behaviour,
                             public platform::IPointerDownHandler,
                             public platform::IPointerUpHandler,
                             public platform::IPointerClickHandler,
                             public platform::IPointerEnterHandler,
                             public platform::IPointerExitHandler,
                             public platform::ISelectHandler,
                             public platform::IDeselectHandler {
 public:
  using VoidDelegate = std::function<void(platform::GameObject*)>;

  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;

  // The pointer of the last event seen and its screen position there.
  int lastPointerId = 0;
  platform::Vec2 lastScreenPosition{};

  // The listener on go, added when it has none; null for a null object.
  static EventTriggerListener* Get(platform::GameObject* go);

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  void OnPointerClick(platform::PointerEventData& e) override;
  void OnPointerEnter(platform::PointerEventData& e) override;
  void OnPointerExit(platform::PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;

 private:
  void Fire(const VoidDelegate& d);
  void Seen(const platform::PointerEventData& e);
  bool selected_ = false;
};

}  // namespace Plonq
