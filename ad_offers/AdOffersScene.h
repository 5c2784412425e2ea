#pragma once

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the board's ad-offer button with its buff icon and the prop dialog (both forms) from
// assets/scene/ad_offers.json, and hands the dialog to the screen hub.
class AdOffersScene {
 public:
  static void Build(platform::Scene& scene, UIManager* hub);
};

}  // namespace Plonq
