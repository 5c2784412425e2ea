#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

// What a pointer handler learns about the press it takes part in. Positions
// are screen pixels (540x960, origin lower-left); worldPosition is the same
// point through the main camera.
struct PointerEventData {
  enum class InputButton { Left, Right, Middle };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the previous event of this pointer
  Vec2 worldPosition;

  Ref<GameObject> pointerCurrentRaycast;  // the object under the pointer now
  Ref<GameObject> pointerEnter;           // the object the pointer is over (hover)
  Ref<GameObject> rawPointerPress;        // the object under the pointer at the press
  Ref<GameObject> pointerPress;           // the object that will get the click
  Ref<GameObject> pointerDrag;            // the object that gets the drag calls

  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  bool overUi = false;  // the current object is a UI graphic, not a world object
  int clickCount = 0;
  double clickTime = 0;  // unscaled time of the last click

  bool used = false;
  void Use() { used = true; }
};

}  // namespace platform
