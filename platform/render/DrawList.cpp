#include "platform/render/DrawList.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<Drawable*>& Registered() {
  static std::vector<Drawable*> list;
  return list;
}
// Drawables removed while a collection runs; those are skipped.
int g_collecting = 0;
std::vector<Drawable*>& RemovedWhileCollecting() {
  static std::vector<Drawable*> list;
  return list;
}

// World before screen. World: layer, order, then larger z first (z grows away
// from the camera), then submission; the stable sort keeps submission order.
bool DrawsBefore(const DrawCmd& a, const DrawCmd& b) {
  if (a.space != b.space) return a.space == DrawSpace::World;
  if (a.space == DrawSpace::Screen) return a.sortingOrder < b.sortingOrder;
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.z > b.z;
}
}  // namespace

void DrawRegistry::Add(Drawable* d) {
  auto& list = Registered();
  if (d && std::find(list.begin(), list.end(), d) == list.end()) list.push_back(d);
}

void DrawRegistry::Remove(Drawable* d) {
  std::erase(Registered(), d);
  if (g_collecting > 0) RemovedWhileCollecting().push_back(d);
}

const std::vector<Drawable*>& DrawRegistry::all() { return Registered(); }

void DrawRegistry::Collect(DrawList& out) {
  // A drawable may enable or disable others while collecting: walk a copy and
  // skip any that left the registry meanwhile (they may be gone).
  std::vector<Drawable*> snapshot = Registered();
  ++g_collecting;
  auto& removed = RemovedWhileCollecting();
  for (Drawable* d : snapshot) {
    if (!removed.empty() && std::find(removed.begin(), removed.end(), d) != removed.end()) continue;
    d->CollectDraws(out);
  }
  if (--g_collecting == 0) removed.clear();
  std::stable_sort(out.commands().begin(), out.commands().end(), DrawsBefore);
}

}  // namespace platform
