#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace platform {

class Scene;

// A named object of the scene with its transform and components. Created by
// Scene::CreateObject or Scene::Instantiate, never directly.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  // Kept with every change of an active flag or a parent (see RefreshActiveInHierarchy), so asking
  // costs no walk up the parents: the UI and the per-frame calls ask it of many objects each frame.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // The component is constructed with its arguments and attached; on an
  // awake, active object it wakes (and enables) at once, as a scene object would.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  // Lookups are remembered per type (misses too) until the object's component set changes: the UI
  // walks ask every object for the same few types each frame, and dynamic_cast is not cheap.
  template <class T>
  T* GetComponent() const {
    const void* key = LookupKey<T>();
    for (const auto& [k, found] : lookups_)
      if (k == key) return static_cast<T*>(found);
    T* found = nullptr;
    for (auto& c : components_)
      if (!c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          break;
        }
    lookups_.emplace_back(key, found);
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is attached, marked for destruction or removed; unique across
  // objects and time, so a cache keyed on it never mistakes one object's list for another's.
  uint64_t componentsSerial() const { return componentsSerial_; }
  bool awake() const { return awake_; }
  // Whether a live component of this kind (see Component::kinds) is attached.
  bool hasComponentKind(uint32_t kind) const { return (kinds_ & kind) != 0; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class LayoutMarks;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  template <class T>
  static const void* LookupKey() {
    static const char key = 0;
    return &key;
  }
  // Called whenever a component is attached, marked for destruction or removed.
  void ForgetLookups() const {
    lookups_.clear();
    componentsSerial_ = NextComponentsSerial();
    kinds_ = 0;
    behaviourBits_ = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
      const Component* c = components_[i].get();
      if (i < 64 && c->isBehaviour_) behaviourBits_ |= uint64_t{1} << i;
      if (!c->destroyRequested()) kinds_ |= c->kinds();
    }
  }
  // The component at `i` as a behaviour, or null; the kept bits answer for the first 64 without
  // reading the component (an activation walks every object of a subtree).
  Behaviour* BehaviourAt(size_t i) const {
    if (i < 64 && ((behaviourBits_ >> i) & 1) == 0) return nullptr;
    return components_[i]->AsBehaviour();
  }
  static uint64_t NextComponentsSerial();
  void Attach(std::shared_ptr<Component> c);
  // Runs enable or disable calls when the effective active state changed.
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  void ApplyActive(bool nowActive);
  // Derives the kept active-in-hierarchy state from this object's own flag and its parent's, and
  // carries a change down the subtree. Runs before any enable or disable call of the change, so
  // every handler sees the hierarchy as it now is.
  void RefreshActiveInHierarchy();

  Scene* scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and in every ancestor
  bool awake_ = false;             // true once the scene has woken it (its components may wake)
  bool layoutMarked_ = false;      // listed in LayoutMarks

 public:
  // The canvas layout passes that last laid out this object's subtree, and that last ran its own
  // fitter and layout group (see Canvas).
  uint32_t layoutPass = 0, layoutSelfPass = 0;

 private:
  std::vector<std::shared_ptr<Component>> components_;
  mutable std::vector<std::pair<const void*, void*>> lookups_;
  mutable uint64_t componentsSerial_ = NextComponentsSerial();
  mutable uint32_t kinds_ = 0;          // of the live components, kept with the lookups
  mutable uint64_t behaviourBits_ = 0;  // bit i: component i is a behaviour (see BehaviourAt)
};

}  // namespace platform

namespace platform {
template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}
}  // namespace platform
