#pragma once
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Engine;
class Graphic;

// Routes the engine's pointer events (a PointerRouter of priority 0) to the
// UI first and then to the world. A press hits the topmost raycast-target
// graphic (highest canvas order, then last in hierarchy) unless a canvas
// group above it lets presses through; with no UI hit, the main camera maps
// the point into the world and the world picker's first object with a
// pointer handler (on it or up its parents) takes it. Down, up, click, enter,
// exit and drag calls go to the handlers on that object or its parents; up
// always goes to what got the down, click only when released over it.
class EventSystem : public Behaviour, public PointerRouter {
 public:
  // Movement before a press turns into a drag (logical pixels).
  static constexpr float kDragThreshold = 5;
  // Presses on the same object closer than this count up clickCount.
  static constexpr double kMultiClickSeconds = 0.3;

  float pixelDragThreshold = kDragThreshold;

  // The most recently enabled event system.
  static EventSystem* current();

  int priority() const override { return 0; }
  bool Route(const PointerEvent& e) override;

  // True when the pointer (any pointer for -1) was last over a UI graphic.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The state of a pointer seen so far, null if never seen.
  const PointerEventData* pointer(int pointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  // The topmost UI graphic that takes presses at a screen point.
  static Graphic* RaycastUi(Vec2 screen);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Hit {
    GameObject* go = nullptr;
    bool ui = false;
  };
  bool RouteOne(const PointerEvent& e);
  Hit Raycast(Vec2 screen, Vec2& world) const;
  void UpdateHover(PointerEventData& p, GameObject* now);
  void Down(PointerEventData& p, const Hit& hit);
  void Move(PointerEventData& p);
  void Up(PointerEventData& p, const Hit& hit);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  Engine* engine_ = nullptr;
  int64_t layoutFrame_ = -1;
  int routing_ = 0;  // Route is running: pointer state must stay put
  bool clearPending_ = false;
};

}  // namespace platform
