#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

// Creates the shell's SDK objects of the scene (the reward service, the daily
// cycle, super properties, attribution start-up, SDK start-up, in that order of
// their starts) with the build's
// settings. Call it inside the scene's build scope, before the objects whose
// start sends analytics, so every event carries the super properties.
class SdkScene {
 public:
  static void Build(platform::Scene& scene);
};

}  // namespace Plonq
