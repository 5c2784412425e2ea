#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"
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
  if (!go.hasComponentKind(Component::kKindCanvasGroup)) return;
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

uint32_t g_pass = 0;  // the number of the running (or last) layout pass

// `parentRect` is what parentRect() of an object directly below would return
// (null at the top: look it up). Nothing in the pass changes the hierarchy or
// a rect above the object being laid out, so each level's rect is handed down.
void Layout(GameObject& go, const Rect* parentRect) {
  if (!go.activeSelf()) return;
  go.layoutPass = g_pass;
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

std::vector<Behaviour*>& Drivers() {
  static std::vector<Behaviour*> list;
  return list;
}

// The depth of `go` below the scene root, or -1 when no enabled canvas lies at or above it (only
// canvases lay out).
int CanvasDepth(GameObject& go) {
  int depth = 0;
  bool underCanvas = false;
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    if (!underCanvas)
      if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) underCanvas = true;
    ++depth;
  }
  return underCanvas ? depth : -1;
}

// True when this pass already laid out `go`'s subtree (from it or from an object above it).
bool Covered(GameObject& go) {
  for (Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().layoutPass == g_pass) return true;
  return false;
}

// The rect writes a layout pass makes are not marked: the pass walks down over them itself.
struct HoldMarks {
  HoldMarks() { LayoutMarks::Hold(true); }
  ~HoldMarks() { LayoutMarks::Hold(false); }
  HoldMarks(const HoldMarks&) = delete;
  HoldMarks& operator=(const HoldMarks&) = delete;
};

// A root canvas's LateUpdate ran the pass since the last draw: the draw runs it once more, for what
// tweens and timers changed since, as it did when every frame laid out in full.
bool g_drawPassDue = true;
}  // namespace

void Canvas::AddLayoutDriver(Behaviour* driver) { Drivers().push_back(driver); }
void Canvas::RemoveLayoutDriver(Behaviour* driver) { std::erase(Drivers(), driver); }

void Canvas::LayOutChanges() {
  for (Canvas* c : Canvases())
    if (c->isRootCanvas()) c->ApplyRootSize();
  struct Job {
    GameObject* go;
    int depth;
    bool subtree;  // a marked object: all of it; else a fitter's or group's object: its drivers only
  };
  static std::vector<GameObject*> marked;
  static std::vector<Job> jobs;
  LayoutMarks::Take(marked);
  jobs.clear();
  for (GameObject* go : marked) {
    if (go->destroyed() || !go->activeInHierarchy()) continue;  // waking it marks it again
    if (int depth = CanvasDepth(*go); depth >= 0) jobs.push_back({go, depth, true});
  }
  for (Behaviour* d : Drivers()) {
    if (!d->isActiveAndEnabled()) continue;
    GameObject& go = d->gameObject();
    if (int depth = CanvasDepth(go); depth >= 0) jobs.push_back({&go, depth, false});
  }
  if (jobs.empty()) return;
  // Top-down, as the full pass runs: what an object sets is in place before anything below reads it.
  // The few of a usual frame are put in place one by one, as stably as the library sort, which would
  // take a buffer from the heap on every frame.
  if (jobs.size() <= 32) {
    for (size_t i = 1; i < jobs.size(); ++i)
      for (size_t j = i; j > 0 && jobs[j].depth < jobs[j - 1].depth; --j) std::swap(jobs[j], jobs[j - 1]);
  } else {
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.depth < b.depth; });
  }
  HoldMarks hold;
  ++g_pass;
  for (const Job& job : jobs) {
    GameObject& go = *job.go;
    if (Covered(go)) continue;
    if (job.subtree) {
      Layout(go, nullptr);
      continue;
    }
    // An object with both a fitter and a group is listed twice; the first job runs both.
    if (go.layoutSelfPass == g_pass) continue;
    go.layoutSelfPass = g_pass;
    if (auto* f = Enabled<ContentSizeFitter>(go)) f->Fit();
    if (auto* l = Enabled<LayoutGroup>(go)) l->ArrangeChildren();
  }
}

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
  HoldMarks hold;
  ++g_pass;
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
  if (g_drawPassDue || !LayoutMarks::Empty()) {
    g_drawPassDue = false;
    LayOutChanges();
  }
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
  if (!isRootCanvas()) return;
  // One pass lays out every canvas; the first root canvas runs it, the others size themselves.
  for (Canvas* c : Canvases())
    if (c->isRootCanvas()) {
      if (c == this) {
        LayOutChanges();
        g_drawPassDue = true;
      } else {
        ApplyRootSize();
        if (!LayoutMarks::Empty()) LayOutChanges();
      }
      return;
    }
}

}  // namespace platform
