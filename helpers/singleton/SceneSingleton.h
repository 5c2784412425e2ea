#pragma once
#include <mutex>
#include <string>

#include "helpers/behaviours/DonotDestroyOnLoad.h"
#include "helpers/singleton/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Singleton {

// One shared component T: the first active T of the scene, else a T on a new
// object named "(singleton) " + T's full type name. Either way its object is
// kept across scene loads. Once the live instance is destroyed, Instance
// answers null for the rest of the process; destroying a duplicate T leaves
// the live one in place.
template <class T>
class SceneSingleton : public platform::Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
      platform::Engine* engine = platform::Engine::Current();
      if (!engine) {
        platform::Log::Error("SceneSingleton " + FullTypeName<T>() + ": no scene to look in");
        return nullptr;
      }
      platform::Scene& scene = engine->scene();
      const auto found = scene.FindObjectsOfType<T>();
      _instance = found.empty() ? nullptr : found.front();
      _held = _instance.get();
      if (!found.empty()) {
        Plonq::DonotDestroyOnLoad::Keep(found.front()->gameObject());
      } else {
        platform::GameObject* go = scene.CreateObject("(singleton) " + FullTypeName<T>());
        T* made = go->AddComponent<T>();
        _instance = made;
        _held = made;
        Plonq::DonotDestroyOnLoad::Keep(*go);
      }
    }
    return _instance.get();
  }

  void OnDestroy() final {
    if (_held == static_cast<T*>(this)) applicationIsQuitting = true;
    OnSingletonDestory();
  }

  static bool IsQuitting() { return applicationIsQuitting; }

 protected:
  // Clean-up of a subclass, when its object is destroyed.
  virtual void OnSingletonDestory() {}

 private:
  static inline platform::Ref<T> _instance;
  // Identity of the held instance, still comparable while it is being destroyed.
  static inline const T* _held = nullptr;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};

}  // namespace Singleton
