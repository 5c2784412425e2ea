#pragma once
#include <vector>

namespace platform {

class GameObject;

// Objects whose UI layout may be stale: the engine marks an object when it is reparented, when its
// active state or its component set changes and when a behaviour on it is enabled or disabled; the
// UI marks rect writes. The canvas lays out the subtrees of the marked objects (and re-runs its
// fitters and layout groups) instead of walking every object each frame.
class LayoutMarks {
 public:
  static void Mark(GameObject& go);
  // Drops the object's mark (it is being destroyed).
  static void Unmark(GameObject& go);
  static bool Empty();
  // Moves the marked objects into `out` (cleared first) and clears their marks. While `holding` is
  // set, marks are not taken: the layout pass itself writes rects it is already laying out.
  static void Take(std::vector<GameObject*>& out);
  // Marks made while held are dropped (see Take).
  static void Hold(bool holding);
};

}  // namespace platform
