/*
 * Turns the pointer callbacks an object receives into calls of registered functions. Each handler
 * override passes its event to Fire with the matching id, and Fire goes through triggers and calls
 * the entries registered for that id. Because Fire walks a copy of the list, an entry added by a
 * callback is first called on a later event.
 */
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Plonq {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
};

// Calls the entries of the pointer events it receives, in the order added.
class EventTrigger : public platform::Behaviour,
                     public platform::IPointerEnterHandler,
                     public platform::IPointerExitHandler,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler,
                     public platform::IPointerClickHandler,
                     public platform::IInitializePotentialDragHandler,
                     public platform::IBeginDragHandler,
                     public platform::IDragHandler,
                     public platform::IEndDragHandler {
 public:
  // An entry that sets only its callback listens for clicks. One with an empty callback is skipped
  // by Fire.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::function<void(platform::PointerEventData&)> callback;
  };
  // Callers such as M_EventTriggerHelper append here directly. Duplicates are kept, and each of
  // them runs.
  std::vector<Entry> triggers;

  void Awake() override { SkipFrameCalls(); }

  void OnPointerEnter(platform::PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(platform::PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(platform::PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(platform::PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(platform::PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(platform::PointerEventData& e) override {
    Fire(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(platform::PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(platform::PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(platform::PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

  // Stops early when a callback destroys this component. The entries share one event object by
  // reference, so a change made by one is seen by the next.
  void Fire(EventTriggerType id, platform::PointerEventData& e);
};

}  // namespace Plonq
