#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// A pointer (mouse or touch) event in screen space: logical pixels of the
// 540x960 portrait screen, origin at the lower-left corner, y up.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  Vec2 position;
  int pointerId = 0;
};

// Takes pointer events in priority order (the UI before the world). Returns
// true when it consumed the event.
class PointerRouter {
 public:
  virtual ~PointerRouter() = default;
  virtual int priority() const { return 0; }  // lower goes first
  virtual bool Route(const PointerEvent& e) = 0;
};

class GameObject;

// Finds the world objects under a world point, topmost first (physics
// installs it); the UI's event system uses it for presses outside the UI.
class WorldPicker {
 public:
  using Fn = std::function<std::vector<GameObject*>(Vec2 world)>;
  static void Set(Fn fn) { fn_() = std::move(fn); }
  static std::vector<GameObject*> Pick(Vec2 world) { return fn_() ? fn_()(world) : std::vector<GameObject*>{}; }

 private:
  static Fn& fn_() {
    static Fn f;
    return f;
  }
};

}  // namespace platform
