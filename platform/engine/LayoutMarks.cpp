/*
 * Keeps one process-wide list of raw object pointers and, on each object, a flag mirroring its
 * presence there, so a repeated mark adds no second entry and unmarking an unlisted object skips
 * the search.
 */
#include "platform/engine/LayoutMarks.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {
std::vector<GameObject*>& Marked() {
  static std::vector<GameObject*> list;
  return list;
}
bool g_holding = false;
}  // namespace

void LayoutMarks::Mark(GameObject& go) {
  if (go.layoutMarked_ || g_holding) return;
  go.layoutMarked_ = true;
  Marked().push_back(&go);
}

void LayoutMarks::Unmark(GameObject& go) {
  if (!go.layoutMarked_) return;
  go.layoutMarked_ = false;
  std::erase(Marked(), &go);
}

bool LayoutMarks::Empty() { return Marked().empty(); }

void LayoutMarks::Take(std::vector<GameObject*>& out) {
  out.clear();
  // Swapping hands the caller's old capacity to the list for later marks.
  out.swap(Marked());
  for (GameObject* go : out) go->layoutMarked_ = false;
}

void LayoutMarks::Hold(bool holding) { g_holding = holding; }

}  // namespace platform
