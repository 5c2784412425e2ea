#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

class Graphic;

// Base of everything the player presses. It is interactable when its own
// flag is on, it is active and enabled, and every CanvasGroup above allows
// interaction. With the ColorTint transition it tints its target graphic
// (its own object's graphic unless set) by state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool IsInteractable() const;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);

  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }
  bool isSelected() const { return selected_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

  void OnDisable() override;
  void LateUpdate() override;

 protected:
  void ApplyTransition();

 private:
  bool interactable_ = true;
  bool inside_ = false, down_ = false, selected_ = false;
  Ref<Graphic> target_;
};

}  // namespace platform
