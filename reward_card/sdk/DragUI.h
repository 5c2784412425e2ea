#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class RectTransform;
}

namespace Quenbrook::Sdk::Gift {

// Lets the player drag the SDK's money widget around, kept inside the screen.
class DragUI : public platform::Behaviour,
               public platform::IBeginDragHandler,
               public platform::IDragHandler,
               public platform::IEndDragHandler {
 public:
  platform::Ref<platform::RectTransform> rt;
  platform::Vec3 offset{};

  void Start() override;
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;
  // The widget's position inside the screen, z at 0.
  void Clamp();

 private:
  // The widget's centre may go from half its size to the screen's size less half its size.
  platform::Vec2 min_{}, max_{};
  bool bounds_ = false;
};

}  // namespace Quenbrook::Sdk::Gift
