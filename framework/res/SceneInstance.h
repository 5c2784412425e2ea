#pragma once
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace Corlane::Res {

// How a scene load treats the scenes loaded before it.
enum class LoadSceneMode : int { Single = 0, Additive = 1 };

// A scene loaded by address: our engine keeps one scene, so a loaded "scene" is a template built at
// the scene root. Single unloads the scenes loaded before; Additive keeps them.
struct SceneInstance {
  std::string address;
  platform::Ref<platform::GameObject> root;
  bool activated = false;
  // Shows a scene loaded with activateOnLoad off and announces it as loaded.
  void ActivateAsync();
};
using ScenePtr = std::shared_ptr<SceneInstance>;

}  // namespace Corlane::Res
