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

// Keys that went down this frame: the window reports them, the engine turns them over once a frame
// after its event stage, so GetKeyDown answers true for exactly one frame per press. Keys are
// lower-case letters and digits as their characters, and Escape as '\x1b'.
class Keyboard {
 public:
  static void PushKeyDown(char key) { pending_().push_back(key); }
  static bool GetKeyDown(char key) {
    for (char k : down_())
      if (k == key) return true;
    return false;
  }
  static void TurnOver() {
    down_().swap(pending_());
    pending_().clear();
  }

 private:
  static std::vector<char>& pending_() {
    static std::vector<char> v;
    return v;
  }
  static std::vector<char>& down_() {
    static std::vector<char> v;
    return v;
  }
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
