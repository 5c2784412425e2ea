#pragma once
#include <string>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "reward_card/sdk/DonotDestroyOnLoad.h"
#include "reward_card/sdk/Utils.h"

namespace Quenbrook::Sdk::Base {

// A scene component of which the scene holds one: found or made on first use, kept across scene
// loads, and a later copy destroys its own object. Nothing is found or made while the app quits.
template <class T>
class SceneSingleton : public platform::Behaviour {
 public:
  static T* Instance() { return GetInstance(); }
  static T* GetInstance() {
    if (isQuit) return nullptr;
    if (instance) return instance;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    platform::Scene& scene = engine->scene();
    if (T* found = scene.FindObjectOfType<T>(true)) return found;
    // The new object wakes at once, which publishes the instance.
    T* made = scene.CreateObject(TypeName())->template AddComponent<T>();
    if (!instance) instance = made;
    return instance;
  }

  void Awake() override {
    if (isQuit) return;
    if (!instance) {
      Utils::GetOrAddComponent<DonotDestroyOnLoad>(&gameObject());
      instance = static_cast<T*>(this);
    } else if (instance != static_cast<T*>(this)) {
      gameObject().scene().Destroy(&gameObject());
    }
  }
  void OnApplicationQuit() override { isQuit = true; }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

  static inline T* instance = nullptr;
  static inline bool isQuit = false;

 private:
  static std::string TypeName() {
    std::string name = typeid(T).name();
    // Drop the mangling's length prefixes and namespaces: the last plain identifier is the type.
    auto end = name.find_last_not_of("E");
    std::string tail;
    for (std::size_t i = 0; i <= end && i < name.size(); ++i) {
      if (name[i] >= '0' && name[i] <= '9') {
        std::size_t len = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') len = len * 10 + (name[i++] - '0');
        tail = name.substr(i, len);
        i += len - 1;
      }
    }
    return tail.empty() ? name : tail;
  }
};

// SceneSingleton with two steps around its wake for subclasses.
template <class T>
class BaseSceneSingleton : public SceneSingleton<T> {
 public:
  void Awake() override {
    Initialize();
    SceneSingleton<T>::Awake();
    OnAwake();
  }

 protected:
  virtual void Initialize() {}
  virtual void OnAwake() {}
};

}  // namespace Quenbrook::Sdk::Base
