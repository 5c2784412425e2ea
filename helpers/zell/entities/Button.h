#pragma once
#include "helpers/zell/Node.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace Zell::Entities {

// One scale effect: the node scales to `scale` over `time` seconds; a
// scale of 0 switches the effect off.
struct ButtonScaleParameter {
  double scale = 0;
  double time = 0;
};

// A node that turns pointer input into events and small scale animations.
// While not interactable it ignores the pointer (its `active` flag still
// follows press and release); Click() works regardless.
class Button : public Node,
               public platform::IPointerClickHandler,
               public platform::IPointerDownHandler,
               public platform::IPointerUpHandler,
               public platform::IPointerEnterHandler,
               public platform::IPointerExitHandler,
               public platform::ISelectHandler {
 public:
  struct ButtonScale {
    ButtonScaleParameter onPointerEnter;
    ButtonScaleParameter onPointerExit;
    ButtonScaleParameter onPointerDown;
    ButtonScaleParameter onPointerUp;
    ButtonScaleParameter onPointerClick;
    ButtonScaleParameter onSelect;
  };

  bool interactable = true;
  // From a press until its release.
  bool active = false;
  ButtonScale buttonScale;
  platform::UiEvent<> pointerClick;
  platform::UiEvent<> pointerUp;
  platform::UiEvent<> pointerDown;
  platform::UiEvent<> pointerMove;

  // The engine's pointer handlers.
  void OnPointerClick(platform::PointerEventData& e) override;
  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  void OnPointerEnter(platform::PointerEventData& e) override;
  void OnPointerExit(platform::PointerEventData& e) override;
  // Selection has no effect of its own.
  void OnSelect() override {}
  // Pointer movement over the button, for input sources that report it.
  void OnMove();

  virtual void OnPointerEnter();
  virtual void OnPointerExit();
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  // The click as if tapped, whatever `interactable` says.
  virtual void Click();
  virtual void OnPointerClick();
  virtual void OnPointerMove();
  virtual void OnPointerEnterScale();
  virtual void OnPointerExitScale();
  virtual void OnPointerDownScale();
  virtual void OnPointerUpScale();
  virtual void OnPointerClickScale();
  virtual void OnSelectScale();
  virtual void OnInteractionsEnable();
  virtual void OnInteractionsDisable();
  virtual void EnableInteractions();
  virtual void DisableInteractions();
  virtual void SetInteractions(bool value);
  virtual bool IsInteractable() const { return interactable; }
  // A short horizontal shake (0.4 s, back where it began), then `action`.
  virtual void OnError(std::function<void()> action = nullptr);

  // Leaves creating and hiding to the other nodes when it shares its object.
  void Start() override;
  void OnStart() override {}
  void OnCreate() override;

 protected:
  // The one named scale chain; a new effect replaces the running one.
  void ScaleEffect(const ButtonScaleParameter& p);
};

}  // namespace Zell::Entities
