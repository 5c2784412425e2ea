#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Analytics;
}

namespace Plonq {

// Gives the analytics SDK, when the scene starts, the properties every event
// carries (fixed ones and live ones read at each event) and refreshes a few
// user properties, among them the balls dropped since the last launch.
class TaSetting : public platform::Behaviour {
 public:
  // The live super properties: current coins, money and login days.
  class DynamicProp {
   public:
    nlohmann::json GetDynamicSuperProperties() const;
  };

  // Scene value: the analytics code name of the project.
  std::string bundleId;
  // True until the first resume; nothing reads it.
  bool isTodayFirstOpne = true;

  // The fixed and live super properties on `analytics`; SuperPropertiesSet tells whether they are.
  static void SetSuperProperties(platform::Analytics& analytics, const std::string& bundleId);
  static bool SuperPropertiesSet(const platform::Analytics& analytics);

  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Plonq
