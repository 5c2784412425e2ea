#pragma once
#include <functional>

namespace platform {
class Scene;
}

namespace Corlane {

// The framework's scene-loaded and scene-unloaded notifications. Our engine keeps one scene for the
// whole run, so whoever composes or clears it raises these; the page manager listens.
class SceneEvents {
 public:
  using Handler = std::function<void(platform::Scene&)>;
  static int OnLoaded(Handler handler);
  static int OnUnloaded(Handler handler);
  static void Remove(int id);
  static void RaiseLoaded(platform::Scene& scene);
  static void RaiseUnloaded(platform::Scene& scene);
};

}  // namespace Corlane
