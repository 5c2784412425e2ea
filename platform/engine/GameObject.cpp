/*
 * Keeps each object's effective active state in step with its own flag and its ancestors', and
 * turns changes of it into wake, enable and disable calls on behaviours. A change runs in two
 * passes over the subtree: RefreshActiveInHierarchy settles the stored states first, then
 * ApplyActive makes the calls. Attach brings a new component into the same scheme, waking a
 * behaviour at once or queuing it with the scene.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <array>

#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

// The mark list holds raw pointers, so the object must leave it before its memory goes.
GameObject::~GameObject() { LayoutMarks::Unmark(*this); }

uint64_t GameObject::NextComponentsSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* up = transform_.parent();
  const bool now = activeSelf_ && (!up || up->gameObject().activeInHierarchy_);
  // Under an inactive parent the state is already false, so switching this object's own flag
  // changes nothing below it and the walk ends here.
  if (now == activeInHierarchy_) return;  // the subtree below follows this object's state alone
  activeInHierarchy_ = now;
  for (Transform* ch : transform_.children()) ch->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (on == activeSelf_ || destroyed_) return;
  // Read before the flag changes: afterwards the old effective state is gone and no change could
  // be detected.
  bool wasActive = activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  LayoutMarks::Mark(*this);
  OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  bool nowActive = activeInHierarchy();
  if (nowActive != wasActive) ApplyActive(nowActive);
}

namespace {
// The children as they were when the walk began (handlers may reparent them), copied without a heap
// allocation for the usual handful.
class ChildrenSnapshot {
 public:
  explicit ChildrenSnapshot(const std::vector<Transform*>& kids) : n_(kids.size()) {
    if (n_ > kInline) {
      heap_.assign(kids.begin(), kids.end());
      data_ = heap_.data();
    } else {
      std::copy(kids.begin(), kids.end(), inline_.begin());
      data_ = inline_.data();
    }
  }
  Transform* const* begin() const { return data_; }
  Transform* const* end() const { return data_ + n_; }

 private:
  static constexpr size_t kInline = 16;
  size_t n_;
  std::array<Transform*, kInline> inline_{};
  std::vector<Transform*> heap_;
  Transform* const* data_ = nullptr;
};
}  // namespace

void GameObject::ApplyActive(bool nowActive) {
  // Parents first when waking, children first when going to sleep.
  if (nowActive) {
    if (scene_->building()) scene_->mayWake_ = true;
    if (!scene_->building()) {
      awake_ = true;
      // The bound and the element are read anew each turn, since a waking behaviour may attach
      // components and so reallocate the vector.
      for (size_t i = 0; i < components_.size(); ++i)
        if (Behaviour* b = BehaviourAt(i)) {
          if (b->destroyRequested()) continue;
          if (!b->awoken_)
            scene_->WakeBehaviour(b);
          else if (b->enabled_ && !b->onEnableCalled_)
            scene_->EnableBehaviour(b);
        }
    }
    if (transform_.children().empty()) return;
    ChildrenSnapshot kids(transform_.children());
    // Each child's own flag is read when its turn comes, so one switched off by an earlier handler
    // is passed over.
    for (Transform* ch : kids)
      if (ch->gameObject().activeSelf_) ch->gameObject().ApplyActive(true);
  } else {
    if (!transform_.children().empty()) {
      ChildrenSnapshot kids(transform_.children());
      for (Transform* ch : kids)
        if (ch->gameObject().activeSelf_) ch->gameObject().ApplyActive(false);
    }
    for (size_t i = 0; i < components_.size(); ++i)
      if (Behaviour* b = BehaviourAt(i)) {
        if (b->onEnableCalled_) scene_->DisableBehaviour(b);
        // Routines end with their object's deactivation.
        scene_->routines().StopAllOf(b);
      }
  }
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->go_ = this;
  components_.push_back(c);
  // Must precede OnAttached, so that a lookup made from there searches the list again instead of
  // returning a remembered miss.
  ForgetLookups();
  LayoutMarks::Mark(*this);
  Component* raw = c.get();
  raw->OnAttached();
  if (Behaviour* b = raw->AsBehaviour()) {
    b->objectDoomed_ = destroyRequested_;
    scene_->behaviours_.push_back(b);
    scene_->AddCaller(b);
    if (!scene_->building() && awake_ && activeInHierarchy())
      scene_->WakeBehaviour(b);
    else
      scene_->QueueWake(b);
  }
}

}  // namespace platform
