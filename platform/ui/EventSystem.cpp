/*
 * Turns raw pointer events into handler calls on game objects. Route passes an event to RouteOne,
 * which refreshes that pointer's entry in pointers_, finds what lies under it and runs Down, Move
 * or Up. Enabled systems share one static list, and only its last entry routes. Entries are held
 * by reference while handlers run, so the map must not be cleared before the outermost Route is
 * done.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
namespace {
// Kept in order of enabling, so the back is the current system.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

// A Behaviour must be enabled as well as active; for other components an active object is enough.
bool Live(const Component& c) {
  if (c.destroyRequested()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
  return c.gameObject().activeInHierarchy();
}

// The cast crosses from Component to the interface, so a component takes part simply by inheriting
// I.
template <class I>
bool HasHandler(GameObject& go) {
  for (auto& c : go.components())
    if (dynamic_cast<I*>(c.get()) && Live(*c)) return true;
  return false;
}

// The first object at or above `go` with a live handler of I.
template <class I>
GameObject* HandlerUp(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<I>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every live handler of I on the object; a failing handler is logged.
template <class I, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || go->destroyRequested()) return false;
  auto comps = go->components();  // handlers may add or remove components
  bool any = false;
  for (auto& c : comps) {
    auto* h = dynamic_cast<I*>(c.get());
    if (!h || !Live(*c)) continue;
    // A handler that throws still counts as called, and those after it still run.
    any = true;
    try {
      fn(*h);
    } catch (const std::exception& e) {
      Log::Error("pointer handler on " + go->name() + " failed: " + e.what());
    } catch (...) {
      Log::Error("pointer handler on " + go->name() + " failed");
    }
  }
  return any;
}

bool HasAnyPointerHandler(GameObject& go) {
  return HasHandler<IPointerDownHandler>(go) || HasHandler<IPointerUpHandler>(go) ||
         HasHandler<IPointerClickHandler>(go) || HasHandler<IPointerEnterHandler>(go) ||
         HasHandler<IPointerExitHandler>(go) || HasHandler<IBeginDragHandler>(go) ||
         HasHandler<IDragHandler>(go) || HasHandler<IEndDragHandler>(go) ||
         HasHandler<IInitializePotentialDragHandler>(go);
}

// The object itself comes first, then its parents up to the root; null gives an empty list.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
  return out;
}
}  // namespace

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
  // Erasing first keeps one entry per system and moves a re-enabled one to the back, which makes
  // it current.
  std::erase(Systems(), this);
  Systems().push_back(this);
  engine_ = gameObject().scene().engine();
  if (engine_) engine_->AddPointerRouter(this);
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  if (engine_) engine_->RemovePointerRouter(this);
  engine_ = nullptr;
  // A handler may disable this system in the middle of routing an event.
  if (routing_ > 0)
    clearPending_ = true;
  else
    pointers_.clear();
}

Graphic* EventSystem::RaycastUi(Vec2 screen) {
  Graphic* best = nullptr;
  // Canvases and their graphics come bottom first, so the last match to overwrite `best` is the
  // topmost.
  for (Canvas* c : Canvas::SortingRootsInDrawOrder())
    c->Walk([&](Graphic& g, const UiDrawState& s) {
      if (g.raycastTarget && s.blocksRaycasts && !s.Clips(screen) && g.Raycast(screen)) best = &g;
    });
  return best;
}

// World objects are tried only when no UI graphic is hit. `world` is filled in either way; with no
// main camera it is just the screen point.
EventSystem::Hit EventSystem::Raycast(Vec2 screen, Vec2& world) const {
  Camera* cam = Camera::main();
  world = cam ? cam->ScreenToWorldPoint(screen) : screen;
  if (Graphic* g = RaycastUi(screen)) return {&g->gameObject(), true};
  if (!cam) return {};
  for (GameObject* go : WorldPicker::Pick(world)) {
    if (!go || go->destroyRequested() || !go->activeInHierarchy()) continue;
    // A handler on a parent is enough, but the picked object itself is returned: Down and Up climb
    // from it again for each kind of handler.
    for (GameObject* g : Chain(go))
      if (HasAnyPointerHandler(*g)) return {go, false};
  }
  return {};
}

// Answers from the last routed event of each pointer, not from a new raycast. Any negative id
// matches every pointer.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, p] : pointers_)
    if ((pointerId < 0 || id == pointerId) && p.overUi && p.pointerCurrentRaycast) return true;
  return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selected_.get() == go) return;
  GameObject* old = selected_.get();
  // Stored before the calls, so handlers that ask already see the new selection, and selecting the
  // same object again from one of them stops at the check above.
  selected_ = Ref<GameObject>(go);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Only objects that are in one chain and not the other get calls. Going from child A to child B of
// one panel exits A and enters B, while the panel, being in both chains, hears nothing. Exits go
// out before enters.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* now) {
  GameObject* old = p.pointerEnter.get();
  if (old == now) return;
  auto oldChain = Chain(old), newChain = Chain(now);
  auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  p.pointerEnter = Ref<GameObject>(now);
  for (GameObject* g : oldChain)
    if (!contains(newChain, g))
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  for (GameObject* g : newChain)
    if (!contains(oldChain, g))
      Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

// routing_ is a depth, not a flag, because a handler may route another event. A clear asked for by
// OnDisable waits until the depth is back to 0, as the calls further out still use their entries.
bool EventSystem::Route(const PointerEvent& e) {
  if (this != current() || !isActiveAndEnabled()) return false;
  ++routing_;
  bool consumed = RouteOne(e);
  if (--routing_ == 0 && clearPending_) {
    clearPending_ = false;
    pointers_.clear();
  }
  return consumed;
}

bool EventSystem::RouteOne(const PointerEvent& e) {
  // The frame stamp limits this full layout to the first event routed in a frame.
  if (layoutFrame_ != Time::frameCount()) {
    // Objects made since the last layout pass must be in place before they are hit.
    layoutFrame_ = Time::frameCount();
    Canvas::ForceUpdateCanvases();
  }
  // A known pointer keeps its entry, which carries the press and click count from one event to the
  // next. References into a std::map survive insertions, so `p` stays good if a handler routes a
  // new pointer.
  auto [it, fresh] = pointers_.try_emplace(e.pointerId);
  PointerEventData& p = it->second;
  p.pointerId = e.pointerId;
  // A new pointer or a new press has no movement to report, so a touch landing far from the last
  // one causes no jump.
  p.delta = fresh || e.type == PointerEvent::Type::Down ? Vec2{} : e.position - p.position;
  p.position = e.position;
  p.used = false;
  Hit hit = Raycast(e.position, p.worldPosition);
  p.pointerCurrentRaycast = Ref<GameObject>(hit.go);
  p.overUi = hit.ui;

  switch (e.type) {
    case PointerEvent::Type::Down: {
      if (p.pressed) Up(p, hit);  // a lost up: finish the old press first
      UpdateHover(p, hit.go);
      Down(p, hit);
      return hit.go != nullptr;
    }
    case PointerEvent::Type::Move: {
      // Read before the calls below, which can change these fields. A press that began on an
      // object goes on consuming moves after the pointer has left the UI.
      bool owned = p.pressed && (p.pointerPress || p.pointerDrag || p.rawPointerPress);
      UpdateHover(p, hit.go);
      Move(p);
      return owned || hit.ui;
    }
    case PointerEvent::Type::Up: {
      // Up clears both fields, so ownership has to be read first.
      bool owned = p.pressed && p.rawPointerPress;
      Up(p, hit);
      return owned || hit.ui;
    }
  }
  return false;
}

void EventSystem::Down(PointerEventData& p, const Hit& hit) {
  GameObject* target = hit.go;
  p.pressed = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = p.position;
  p.rawPointerPress = Ref<GameObject>(target);
  // When nothing from the target upwards handles selection, HandlerUp gives null and the press
  // clears the current selection.
  SetSelectedGameObject(HandlerUp<ISelectHandler>(target));
  if (!target) {
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    return;
  }
  GameObject* pressed = HandlerUp<IPointerDownHandler>(target);
  if (pressed) Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  // Without a down handler the nearest click handler becomes the press target, so that Up can
  // still click it.
  if (!pressed) pressed = HandlerUp<IPointerClickHandler>(target);
  double now = Time::unscaledTime();
  // Presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and then 1, because the last gap
  // of 0.4 is over the 0.3 limit.
  if (pressed && pressed == p.pointerPress.get() && now - p.clickTime < kMultiClickSeconds)
    ++p.clickCount;
  else
    p.clickCount = 1;
  p.clickTime = now;
  p.pointerPress = Ref<GameObject>(pressed);
  // Looked up apart from the press target, so a child can take the press while a parent takes the
  // drag.
  GameObject* drag = HandlerUp<IDragHandler>(target);
  p.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Move(PointerEventData& p) {
  if (!p.pressed) return;
  GameObject* drag = p.pointerDrag.get();
  if (!drag) return;
  if (!p.dragging) {
    float t = std::max(0.0f, pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 5, a move of (3, 4) gives 25, which is
    // not below 25, so the drag starts.
    if ((p.position - p.pressPosition).sqrLength() < t * t) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
    // A press that turns into someone else's drag is no longer a click.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      p.eligibleForClick = false;
      p.pointerPress = nullptr;
    }
  }
  // Read again because the handlers called above may have changed things since `drag` was fetched.
  if (GameObject* d = p.pointerDrag.get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Calls go out as up, click, then end drag, all before the flags are cleared, so handlers can
// still see that a drag was on. A second up without a press does nothing.
void EventSystem::Up(PointerEventData& p, const Hit& hit) {
  if (!p.pressed) return;
  if (GameObject* pressed = p.pointerPress.get()) {
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // The click handler is looked up from the release point: sliding off cancels the click, while
    // releasing over another child of the same handler still counts. An object that is its own
    // drag target stays eligible after dragging.
    if (p.eligibleForClick && pressed == HandlerUp<IPointerClickHandler>(hit.go))
      Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  if (p.dragging)
    if (GameObject* d = p.pointerDrag.get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.pressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  // pointerPress stays for the multi-click count of the next press.
}

}  // namespace platform
