#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the scratch cards' part of the scene from assets/scene/scratch_card.json: the board's entry
// button and page background, the hub's "ScratchCard" anchor, the page and cell templates the page is
// loaded from by address, and the view switch's way in and out of the page.
class ScratchCardScene {
 public:
  static void Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
