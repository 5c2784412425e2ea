#include "platform/engine/Scene.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {
template <class T>
void SortUnique(std::vector<T*>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}
}  // namespace

Scene::Scene(Engine* engine) : engine_(engine), routines_(this) {}

bool Scene::HoldsComponent(const Object* o) const {
  auto* c = dynamic_cast<const Component*>(o);
  return c && c->go_ && c->go_->scene_ == this;
}

Scene::~Scene() { Clear(); }

void Scene::SafeCall(Behaviour* b, const char* what, const std::function<void()>& fn) {
  Guarded(b, what, fn);
}

void Scene::LogFailure(Behaviour* b, const char* what, const char* error) {
  std::string text = std::string(what) + " of " + (b ? b->gameObject().name() : std::string("?")) + " failed";
  if (error) text += std::string(": ") + error;
  Log::Error(text);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  if (parent && !parent->gameObject().destroyRequested()) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->RefreshActiveInHierarchy();
  } else {
    roots_.push_back(&raw->transform_);
  }
  raw->awake_ = !building() && raw->activeInHierarchy();
  if (!raw->awake_) {
    mayWake_ = true;
    asleep_.push_back(raw);
  }
  return raw;
}

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

bool Scene::HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    Log::Error("no template named " + templateName);
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    BuildScope scope(*this);
    try {
      root = it->second(*this, parent);
    } catch (const std::exception& e) {
      Log::Error("template " + templateName + " failed: " + e.what());
    }
  }
  return root;
}

void Scene::RemoveRoot(Transform* t) {
  // A root appears once; the ones that come and go (pooled objects put back at the top) sit last.
  if (auto it = std::find(roots_.rbegin(), roots_.rend(), t); it != roots_.rend())
    roots_.erase(std::next(it).base());
}

void Scene::QueueStart(Behaviour* b) {
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  pendingStart_.push_back(Ref<Behaviour>(b));
}

void Scene::WakeBehaviour(Behaviour* b) {
  if (b->awoken_) return;
  b->awoken_ = true;
  Guarded(b, "Awake", [b] { b->Awake(); });
  if (b->enabled_ && !b->destroyRequested() && b->gameObject().activeInHierarchy() && !b->onEnableCalled_)
    EnableBehaviour(b);
}

void Scene::EnableBehaviour(Behaviour* b) {
  b->onEnableCalled_ = true;
  ListCaller(b);
  Guarded(b, "OnEnable", [b] { b->OnEnable(); });
  if (!b->started_) QueueStart(b);
}

void Scene::DisableBehaviour(Behaviour* b) {
  b->onEnableCalled_ = false;  // leaves the per-frame lists at the end of their next pass
  Guarded(b, "OnDisable", [b] { b->OnDisable(); });
}

void Scene::WakePending() {
  if (building()) return;
  // Objects first (so an object without behaviours still counts as awake). Outside a build an
  // object wakes as it is made or activated, so the walk only runs after one was made asleep or
  // activated during a build: not every frame over every pooled object.
  if (mayWake_) {
    mayWake_ = false;
    // Only objects made asleep can be asleep (an object never goes back to sleep): the walk reads
    // those, in the order they were made, and lets go of the ones that are awake now.
    std::erase_if(asleep_, [](GameObject* go) {
      if (!go->awake_ && !go->destroyRequested() && go->activeInHierarchy()) go->awake_ = true;
      return go->awake_;
    });
  }
  // Wakes may create more objects; take the list in rounds.
  for (int round = 0; round < 64 && !pendingWake_.empty(); ++round) {
    auto list = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b || b->awoken_ || b->destroyRequested()) continue;
      GameObject& go = b->gameObject();
      if (!go.activeInHierarchy()) continue;  // wakes when activated
      go.awake_ = true;
      WakeBehaviour(b);
    }
  }
}

void Scene::RunStarts() {
  WakePending();
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : list) {
      Behaviour* b = r.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->isActiveAndEnabled() || !b->awoken_) continue;
      b->started_ = true;
      Guarded(b, "Start", [b] { b->Start(); });
    }
  }
}

namespace {
constexpr unsigned kCallBits[3] = {Behaviour::kFixedCall, Behaviour::kUpdateCall, Behaviour::kLateCall};
}

void Scene::AddCaller(Behaviour* b) {
  if (b->wantsFrameCalls()) b->callOrder_ = nextCallOrder_++;
}

void Scene::ListCaller(Behaviour* b) {
  if (!b->wantsFrameCalls() || b->callOrder_ == 0) return;
  for (int kind = 0; kind < 3; ++kind) {
    const unsigned bit = kCallBits[kind];
    if ((b->listed_ & bit) || !b->wantsCall(bit)) continue;
    std::vector<Behaviour*>& list = callers_[kind];
    auto at = std::lower_bound(list.begin(), list.end(), b->callOrder_,
                               [](const Behaviour* x, uint64_t order) { return x->callOrder_ < order; });
    const auto pos = static_cast<size_t>(at - list.begin());
    list.insert(at, b);
    b->listed_ |= bit;
    // Joining before the place a running pass has reached: that pass has gone by it already.
    if (size_t* cursor = passCursor_[kind]; cursor && pos <= *cursor) ++*cursor;
  }
}

template <class Call>
void Scene::RunCalls(int kind, const char* what, Call call) {
  const unsigned bit = kCallBits[kind];
  std::vector<Behaviour*>& list = callers_[kind];
  // Where the first behaviour that leaves the list was seen. Nothing leaves the list during a pass and
  // a join only moves it later, so the sweep below starts there and reads none of the ones before it.
  // One disabled after the pass went by it is not called either way, and leaves at a later pass.
  size_t firstStale = SIZE_MAX;
  // Behaviours attached during the pass wait for the next one.
  const uint64_t attachedBefore = nextCallOrder_;
  size_t i = 0;
  size_t* outer = std::exchange(passCursor_[kind], &i);
  for (; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (b->callOrder_ >= attachedBefore) break;  // attach order: the rest came later still
    if (!b->wantsCall(bit) || !b->onEnableCalled()) {
      firstStale = std::min(firstStale, i);
      continue;
    }
    // Wanting the call and enabled (above), started and not doomed: an object destroyed in this frame
    // acts no more. The object's doom is kept on its behaviours (see MarkDoomed), so a pass reads no
    // object, only the behaviours it calls. The enable flag follows the object's active state in the
    // hierarchy (the engine enables and disables behaviours as objects are activated), so no walk up
    // the parents is needed per call.
    if (!b->started() || b->destroyRequested() || b->objectDoomed()) continue;
    Guarded(b, what, [b, &call] { call(b); });
  }
  passCursor_[kind] = outer;
  if (firstStale == SIZE_MAX || outer) return;
  auto from = list.begin() + static_cast<std::ptrdiff_t>(std::min(firstStale, list.size()));
  list.erase(std::remove_if(from, list.end(),
                            [bit](Behaviour* b) {
                              if (b->wantsCall(bit) && b->onEnableCalled()) return false;
                              b->listed_ &= ~bit;
                              return true;
                            }),
             list.end());
}

// The call is a plain virtual call, not one through a member pointer.
void Scene::RunFixedUpdate() {
  RunCalls(0, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunCalls(1, "Update", [](Behaviour* b) { b->Update(); });
}
void Scene::RunLateUpdate() {
  RunCalls(2, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
}

void Scene::ForEachBehaviour(const std::function<void(Behaviour*)>& fn) {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->destroyRequested() || !b->awoken_ || !b->gameObject().activeInHierarchy()) continue;
    fn(b);
  }
}

void Scene::BroadcastPause(bool paused) {
  ForEachBehaviour(
      [paused](Behaviour* b) { Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); }); });
}
void Scene::BroadcastFocus(bool focused) {
  ForEachBehaviour(
      [focused](Behaviour* b) { Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); }); });
}
void Scene::BroadcastQuit() {
  ForEachBehaviour([](Behaviour* b) { Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); }); });
}

int Scene::AddDestroyListener(DestroyListener l) {
  int id = nextListenerId_++;
  destroyListeners_.emplace_back(id, std::move(l));
  return id;
}

void Scene::RemoveDestroyListener(int id) {
  std::erase_if(destroyListeners_, [id](auto& p) { return p.first == id; });
}

void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->transform_.children()) CollectSubtree(&ch->gameObject(), out);
}

void Scene::MarkDoomed(GameObject& go) {
  go.destroyRequested_ = true;
  for (auto& c : go.components_)
    if (Behaviour* b = c->AsBehaviour()) b->objectDoomed_ = true;
}

void Scene::Destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  std::vector<GameObject*> sub;
  CollectSubtree(go, sub);
  for (GameObject* g : sub) MarkDoomed(*g);
  pendingDestroy_.push_back(Ref<Object>(go));
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  c->gameObject().ForgetLookups();
  LayoutMarks::Mark(c->gameObject());
  pendingDestroy_.push_back(Ref<Object>(c));
}

void Scene::DestroyNow(GameObject* go) {
  if (!go || go->destroyed_) return;
  std::vector<GameObject*> sub;
  CollectSubtree(go, sub);
  for (GameObject* g : sub) MarkDoomed(*g);
  // Disable while still in the hierarchy, deepest first, then OnDestroy.
  for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_)
      if (Behaviour* b = c->AsBehaviour()) {
        if (b->onEnableCalled_) DisableBehaviour(b);
        routines_.StopAllOf(b);
      }
  }
  for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_)
      if (Behaviour* b = c->AsBehaviour())
        if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
  }
  for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
    GameObject* g = *it;
    for (auto& [id, l] : std::vector(destroyListeners_)) {
      try {
        l(*g);
      } catch (...) {
        Log::Error("a destroy listener failed");
      }
    }
    for (auto& c : g->components_) {
      c->destroyed_ = c->destroyRequested_ = true;
      if (Behaviour* b = c->AsBehaviour()) goneBehaviours_.push_back(b);
    }
    g->ForgetLookups();
    g->destroyed_ = true;
    routines_.NoteOwnerDeaths();
    goneObjects_.push_back(g);
  }
  go->transform_.Detach();
  behavioursDirty_ = true;
}

void Scene::DestroyImmediate(GameObject* go) { DestroyNow(go); }

void Scene::FlushDestroys() {
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : list) {
      Object* o = r.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject& g = c->gameObject();
        if (Behaviour* b = c->AsBehaviour()) {
          if (b->onEnableCalled_) DisableBehaviour(b);
          routines_.StopAllOf(b);
          if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        c->destroyed_ = true;
        routines_.NoteOwnerDeaths();
        if (Behaviour* b = c->AsBehaviour()) goneBehaviours_.push_back(b);
        strippedObjects_.push_back(&g);
        behavioursDirty_ = true;
      }
    }
  }
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  // The lists drop what went by address, so the walk reads no object it does not drop (the long
  // lists of a scene would otherwise be read through, object by object, for a single destroy).
  if (!goneBehaviours_.empty()) {
    SortUnique(goneBehaviours_);
    auto isGone = [this](const Behaviour* b) {
      return std::binary_search(goneBehaviours_.begin(), goneBehaviours_.end(), b);
    };
    std::erase_if(behaviours_, isGone);
    for (auto& list : callers_) std::erase_if(list, isGone);
    goneBehaviours_.clear();
  }
  for (GameObject* g : strippedObjects_)
    if (!g->destroyed_ && std::erase_if(g->components_, [](auto& c) { return c->destroyed_; }) > 0)
      g->ForgetLookups();
  strippedObjects_.clear();
  if (goneObjects_.empty()) return;
  SortUnique(goneObjects_);
  std::erase_if(asleep_, [this](GameObject* go) {
    return std::binary_search(goneObjects_.begin(), goneObjects_.end(), go);
  });
  // Keep the last references until every list has let go of the raw pointers.
  std::vector<std::shared_ptr<GameObject>> dead;
  std::erase_if(objects_, [&](auto& go) {
    if (!std::binary_search(goneObjects_.begin(), goneObjects_.end(), go.get())) return false;
    dead.push_back(go);
    return true;
  });
  goneObjects_.clear();
}

void Scene::Clear() {
  pendingWake_.clear();
  pendingStart_.clear();
  auto roots = roots_;
  for (Transform* t : roots) DestroyNow(&t->gameObject());
  pendingDestroy_.clear();
  behavioursDirty_ = true;
  FlushDestroys();
  objects_.clear();
  asleep_.clear();
  roots_.clear();
  behaviours_.clear();
  for (auto& list : callers_) list.clear();
}

GameObject* Scene::Find(std::string_view name) const {
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    std::string_view first = name.substr(0, slash);
    for (Transform* r : roots_)
      if (r->gameObject().name() == first && r->gameObject().activeInHierarchy())
        if (Transform* t = r->Find(name.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
          return &t->gameObject();
    return nullptr;
  }
  for (auto& go : objects_)
    if (!go->destroyRequested() && go->name() == name && go->activeInHierarchy()) return go.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  for (auto& go : objects_)
    if (!go->destroyRequested() && go->name() == name) return go.get();
  return nullptr;
}

}  // namespace platform
