#include "platform/render/DrawList.h"

#include <algorithm>

namespace platform {
namespace {
// In registration order. A removal leaves a hole (so the others keep their places and a removal
// costs no search); the holes are closed, in order, when no collection runs.
std::vector<Drawable*>& Registered() {
  static std::vector<Drawable*> list;
  return list;
}
size_t g_holes = 0;
// Collections running (one may start inside another's drawable): the list keeps its holes meanwhile.
int g_collecting = 0;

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

void DrawRegistry::Compact() {
  auto& list = Registered();
  size_t n = 0;
  for (Drawable* d : list)
    if (d) {
      d->drawSlot_ = static_cast<long>(n);
      list[n++] = d;
    }
  list.resize(n);
  g_holes = 0;
}

void DrawRegistry::Add(Drawable* d) {
  if (!d || d->drawSlot_ >= 0) return;
  auto& list = Registered();
  d->drawSlot_ = static_cast<long>(list.size());
  list.push_back(d);
}

void DrawRegistry::Remove(Drawable* d) {
  if (!d || d->drawSlot_ < 0) return;
  auto& list = Registered();
  const auto slot = static_cast<size_t>(d->drawSlot_);
  d->drawSlot_ = -1;
  if (slot + 1 == list.size() && g_collecting == 0) {
    list.pop_back();
    return;
  }
  list[slot] = nullptr;
  ++g_holes;
  // Pooled sprites come and go every frame: close the holes before they outnumber the drawables.
  if (g_collecting == 0 && g_holes > 64 && g_holes * 2 > list.size()) Compact();
}

const std::vector<Drawable*>& DrawRegistry::all() {
  if (g_holes > 0 && g_collecting == 0) Compact();
  return Registered();
}

void DrawRegistry::Collect(DrawList& out) {
  if (g_holes > 0 && g_collecting == 0) Compact();
  // A drawable may enable or disable others while collecting: one removed meanwhile leaves a hole
  // (it may be gone) and is skipped; one added meanwhile lands past the end taken here and waits for
  // the next frame. The list may grow, so it is walked by index.
  auto& list = Registered();
  const size_t n = list.size();
  ++g_collecting;
  for (size_t i = 0; i < n; ++i)
    if (Drawable* d = list[i]) d->CollectDraws(out);
  --g_collecting;
  std::stable_sort(out.commands().begin(), out.commands().end(), DrawsBefore);
}

}  // namespace platform
