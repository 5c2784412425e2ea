#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace platform {

class Engine;

// The one scene: owns every object, wakes and starts their behaviours, runs
// their per-frame calls and destroys them at the end of the frame.
class Scene {
 public:
  // A template builds a fresh copy of itself under `parent` and returns its root.
  using TemplateBuilder = std::function<GameObject*(Scene&, Transform* parent)>;

  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine* engine() const { return engine_; }
  RoutineRunner& routines() { return routines_; }
  // A component attached to one of this scene's objects: it dies only by this scene's destroys.
  bool HoldsComponent(const Object* o) const;

  // A new object. Inside a BuildScope its behaviours wake when the scope ends;
  // otherwise they wake as they are added.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  bool HasTemplate(const std::string& name) const;
  // Builds a copy of a registered template, awake on return; null if unknown.
  GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

  // Defers wakes until the scope ends, so builders can set every field first.
  class BuildScope {
   public:
    explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
    ~BuildScope() {
      if (--s_.buildDepth_ == 0) s_.WakePending();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& s_;
  };
  bool building() const { return buildDepth_ > 0; }

  // Destroy at the end of the frame; immediate destroy for tests and tools.
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void Clear();

  // First active object with this name (a '/' path walks from a root).
  GameObject* Find(std::string_view name) const;
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
      for (auto* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }

  const std::vector<Transform*>& roots() const { return roots_; }
  std::vector<Transform*>& rootsMutable() { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Player-loop stages.
  void WakePending();
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Called for every object just before its memory can go; systems drop what
  // they keep for it (bodies, tweens, draw entries).
  using DestroyListener = std::function<void(GameObject&)>;
  int AddDestroyListener(DestroyListener l);
  void RemoveDestroyListener(int id);

  // Guarded call of a game hook: an exception is logged, never passed on.
  static void SafeCall(Behaviour* b, const char* what, const std::function<void()>& fn);
  // The same guard for the engine's own hot calls, without a std::function per call.
  template <class Fn>
  static void Guarded(Behaviour* b, const char* what, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogFailure(b, what, e.what());
    } catch (...) {
      LogFailure(b, what, nullptr);
    }
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  void AddRoot(Transform* t) { roots_.push_back(t); }
  void RemoveRoot(Transform* t);
  void QueueWake(Behaviour* b) { pendingWake_.push_back(Ref<Behaviour>(b)); }
  void QueueStart(Behaviour* b);
  void WakeBehaviour(Behaviour* b);
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  // Marks the object for destruction, and its behaviours with it.
  static void MarkDoomed(GameObject& go);
  void DestroyNow(GameObject* go);
  void ForEachBehaviour(const std::function<void(Behaviour*)>& fn);
  static void LogFailure(Behaviour* b, const char* what, const char* error);
  // A new behaviour takes its place in the attach order of the per-frame lists.
  void AddCaller(Behaviour* b);
  // An enabled behaviour joins the per-frame lists of the calls it may still use.
  void ListCaller(Behaviour* b);
  template <class Call>
  void RunCalls(int kind, const char* what, Call call);

  Engine* engine_;
  RoutineRunner routines_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  // Objects made asleep (in a build, or under an inactive parent) and perhaps still so, in the order
  // they were made; the ones gone leave it with objects_.
  std::vector<GameObject*> asleep_;
  std::vector<Transform*> roots_;
  std::vector<Ref<Behaviour>> pendingWake_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroy_;  // game objects or components
  std::vector<Behaviour*> behaviours_;       // every attached behaviour, in order
  // Per call kind (fixed, update, late), the enabled behaviours that may still use it, in attach
  // order: one found to have no such call, or disabled, leaves its list at the end of a pass, and one
  // enabled joins it in its attach place. So the many pop-ups and shapes that have no call, and the
  // pooled objects that sleep, cost nothing per frame, and a pass still visits everyone in attach order.
  std::vector<Behaviour*> callers_[3];
  // The place of each running pass in its list (null when none runs), moved when one joins before it.
  size_t* passCursor_[3] = {nullptr, nullptr, nullptr};
  uint64_t nextCallOrder_ = 1;
  std::unordered_map<std::string, TemplateBuilder> templates_;
  std::vector<std::pair<int, DestroyListener>> destroyListeners_;
  int nextListenerId_ = 1;
  int buildDepth_ = 0;
  bool mayWake_ = false;  // an object may be active but not yet awake (see WakePending)
  bool behavioursDirty_ = false;
  // What went since the last sweep of the lists: behaviours and objects destroyed, and objects that
  // lost a component.
  std::vector<Behaviour*> goneBehaviours_;
  std::vector<GameObject*> goneObjects_;
  std::vector<GameObject*> strippedObjects_;
};

}  // namespace platform
