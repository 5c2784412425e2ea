#pragma once
#include <nlohmann/json.hpp>

namespace platform {
class Scene;
}

namespace Plonq {

class UIManager;

// Builds the prop reward dialog, the sliding money button, the flying gift box and the three
// panels without an entry from the "panels" values of assets/scene/ad_offers.json, hands them to
// the screen hub and wires the board's hooks that open them.
class AdPanelsScene {
 public:
  static void Build(platform::Scene& scene, UIManager* hub, const nlohmann::json& cfg);
  // The holes' and the slot machine's prop payouts, the bonus-time gift-box flight.
  static void WireHooks();
};

}  // namespace Plonq
