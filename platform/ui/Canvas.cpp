#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}

template <class T>
T* Enabled(GameObject& go) {
  T* c = go.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What a group on `go` does to the state of what lies below it.
void ApplyGroup(GameObject& go, UiDrawState& s) {
  auto* g = Enabled<CanvasGroup>(go);
  if (!g) return;
  if (g->ignoreParentGroups) {
    s.alpha = g->alpha();
    s.blocksRaycasts = g->blocksRaycasts;
    s.interactable = g->interactable;
  } else {
    s.alpha *= g->alpha();
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    s.interactable = s.interactable && g->interactable;
  }
}

void ApplyMask(GameObject& go, UiDrawState& s) {
  if (!Enabled<Mask>(go) && !Enabled<RectMask2D>(go)) return;
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  s.clip = s.hasClip ? Intersect(s.clip, r) : r;
  s.hasClip = true;
}

// Per-depth snapshots of what a Visit level walks over (the visitor may change
// the tree), kept between walks so a walk allocates nothing once warm. A deque
// keeps each level's lists in place while deeper levels are added.
struct VisitLevel {
  std::vector<Graphic*> graphics;
  std::vector<Transform*> kids;
};
std::deque<VisitLevel>& VisitLevels() {
  static std::deque<VisitLevel> levels;
  return levels;
}
// Global, so a walk started from inside a visitor goes on below the current one.
size_t g_visitDepth = 0;

void Visit(GameObject& go, UiDrawState state, bool isStart, const Canvas::Visitor& fn) {
  if (!go.activeSelf()) return;
  if (!isStart)
    if (auto* c = Enabled<Canvas>(go); c && c->overrideSorting) return;  // draws on its own
  ApplyGroup(go, state);
  Mask* mask = Enabled<Mask>(go);
  auto& levels = VisitLevels();
  const size_t depth = g_visitDepth;
  if (levels.size() <= depth) levels.resize(depth + 1);
  VisitLevel& level = levels[depth];
  level.graphics.clear();
  for (auto& c : go.components())
    if (!c->destroyRequested())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) level.graphics.push_back(g);
  ++g_visitDepth;
  struct Leave {
    ~Leave() { --g_visitDepth; }
  } leave;
  for (size_t i = 0; i < level.graphics.size(); ++i) {
    Graphic* g = level.graphics[i];
    if (!g->enabled()) continue;
    if (mask && !mask->showMaskGraphic) {
      // Hidden but still a hit area.
      UiDrawState hidden = state;
      hidden.alpha = 0;
      fn(*g, hidden);
      continue;
    }
    fn(*g, state);
  }
  UiDrawState below = state;
  ApplyMask(go, below);
  level.kids.assign(go.transform().children().begin(), go.transform().children().end());
  for (size_t i = 0; i < level.kids.size(); ++i) Visit(level.kids[i]->gameObject(), below, false, fn);
}

// `parentRect` is what parentRect() of an object directly below would return
// (null at the top: look it up). Nothing in the pass changes the hierarchy or
// a rect above the object being laid out, so each level's rect is handed down.
void Layout(GameObject& go, const Rect* parentRect) {
  if (!go.activeSelf()) return;
  auto* rt = go.GetComponent<RectTransform>();
  Rect pr = parentRect ? *parentRect : rt ? rt->parentRect() : Rect{};
  if (rt) rt->ApplyIn(pr, false);
  if (auto* f = Enabled<ContentSizeFitter>(go)) f->Fit();
  if (auto* l = Enabled<LayoutGroup>(go)) l->ArrangeChildren();
  const auto& kids = go.transform().children();
  if (kids.empty()) return;
  const Rect mine = rt ? rt->RectIn(pr) : Rect{};
  for (size_t i = 0; i < kids.size(); ++i) Layout(kids[i]->gameObject(), &mine);
}
}  // namespace

void Canvas::OnAttached() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

const std::vector<Canvas*>& Canvas::all() { return Canvases(); }

std::vector<Canvas*> Canvas::SortingRootsInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvases())
    if (c->isSortingRoot() && c->gameObject().activeInHierarchy()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() {
  auto list = Canvases();
  for (Canvas* c : list)
    if (c->isRootCanvas()) c->UpdateLayout();
}

float Canvas::scaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ComputeScaleFactor();
  return scaleFactor_;
}

void Canvas::setScaleFactor(float s) {
  if (!std::isfinite(s) || s <= 1e-4f) return;
  scaleFactor_ = s;
  ApplyRootSize();
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Canvas::parentCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return c;
}

int Canvas::effectiveSortingOrder() const {
  if (isSortingRoot()) return sortingOrder;
  Canvas* p = parentCanvas();
  while (p && !p->isSortingRoot()) p = p->parentCanvas();
  return p ? p->sortingOrder : sortingOrder;
}

void Canvas::ApplyRootSize() {
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float s = scaleFactor();
  Vec2 screen{static_cast<float>(Renderer::kLogicalWidth), static_cast<float>(Renderer::kLogicalHeight)};
  Vec2 zero{}, half{0.5f, 0.5f};
  if (rt->anchorMin() != zero || rt->anchorMax() != zero || rt->pivot() != half ||
      rt->anchoredPosition() != screen * 0.5f || rt->sizeDelta() != screen / s)
    rt->SetLayout(zero, zero, half, screen * 0.5f, screen / s);
  Vec3 scale{s, s, 1};
  if (transform().localScale() != scale) transform().setLocalScale(scale);
}

void Canvas::UpdateLayout() {
  ApplyRootSize();
  Layout(gameObject(), nullptr);
}

void Canvas::Walk(const Visitor& visit) {
  if (!isSortingRoot() || !gameObject().activeInHierarchy()) return;
  UiDrawState state;
  state.sortingOrder = effectiveSortingOrder();
  // A nested canvas still fades and clips with what lies above it.
  std::vector<GameObject*> above;
  for (Transform* t = transform().parent(); t; t = t->parent()) above.push_back(&t->gameObject());
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    ApplyGroup(**it, state);
    ApplyMask(**it, state);
  }
  Visit(gameObject(), state, true, visit);
}

void Canvas::CollectDraws(DrawList& out) {
  if (!isSortingRoot()) return;
  if (isRootCanvas()) UpdateLayout();
  Walk([&out](Graphic& g, const UiDrawState& s) {
    // Invisible graphics (faded groups, hidden masks, clear hit areas) cost nothing to draw.
    if (g.EffectiveColor(s).a > 0) g.Populate(out, s);
  });
}

void Canvas::OnEnable() {
  if (std::find(Canvases().begin(), Canvases().end(), this) == Canvases().end()) Canvases().push_back(this);
  DrawRegistry::Add(this);
  if (isRootCanvas()) UpdateLayout();
}

void Canvas::OnDisable() {
  std::erase(Canvases(), this);
  DrawRegistry::Remove(this);
}

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

}  // namespace platform
