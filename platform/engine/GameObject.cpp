#include "platform/engine/GameObject.h"

#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() { LayoutMarks::Unmark(*this); }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (on == activeSelf_ || destroyed_) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = on;
  LayoutMarks::Mark(*this);
  OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  bool nowActive = activeInHierarchy();
  if (nowActive != wasActive) ApplyActive(nowActive);
}

void GameObject::ApplyActive(bool nowActive) {
  // Parents first when waking, children first when going to sleep.
  if (nowActive) {
    if (scene_->building()) scene_->mayWake_ = true;
    if (!scene_->building()) {
      awake_ = true;
      for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
          if (b->destroyRequested()) continue;
          if (!b->awoken_)
            scene_->WakeBehaviour(b);
          else if (b->enabled_ && !b->onEnableCalled_)
            scene_->EnableBehaviour(b);
        }
    }
    auto kids = transform_.children();
    for (Transform* ch : kids)
      if (ch->gameObject().activeSelf_) ch->gameObject().ApplyActive(true);
  } else {
    auto kids = transform_.children();
    for (Transform* ch : kids)
      if (ch->gameObject().activeSelf_) ch->gameObject().ApplyActive(false);
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
        if (b->onEnableCalled_) scene_->DisableBehaviour(b);
        // Routines end with their object's deactivation.
        scene_->routines().StopAllOf(b);
      }
  }
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->go_ = this;
  components_.push_back(c);
  ForgetLookups();
  LayoutMarks::Mark(*this);
  Component* raw = c.get();
  raw->OnAttached();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    scene_->behaviours_.push_back(b);
    scene_->AddCaller(b);
    if (!scene_->building() && awake_ && activeInHierarchy())
      scene_->WakeBehaviour(b);
    else
      scene_->QueueWake(b);
  }
}

}  // namespace platform
