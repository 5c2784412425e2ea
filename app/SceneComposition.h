#pragma once

namespace platform {
class Scene;
}

namespace plonq {

// Builds the one scene of the game from each subsystem's scene builder.
void ComposeScene(platform::Scene& scene);

}  // namespace plonq
