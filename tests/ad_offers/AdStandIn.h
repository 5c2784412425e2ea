#pragma once
// The ad stand-in behind the ad controller for one test: videos and interstitials always fill.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "shell/M_AdController.h"
#include "shell/SdkKeys.h"

namespace Plonq::test {

class AdStandIn {
 public:
  // Before the scene is built: the keys and the network the controller will find.
  void Install(platform::Engine& engine, double loadDelaySeconds) {
    SdkKeys k;
    k.adSdkKey = "test-ad-sdk-key";
    k.rvAdUnitId = "rv-unit";
    k.ivAdUnitId = "iv-unit";
    k.bannerAdUnitId = "banner-unit";
    SdkKeys::Override(k);
    platform::AdNetwork::Settings s;
    s.initDelaySeconds = 0;
    s.loadDelaySeconds = loadDelaySeconds;
    s.showSeconds = 2.0;
    s.fillRate = 1.0;
    network = platform::Context::Set(std::make_unique<platform::AdNetwork>(s));
    network->Attach(engine);
  }
  // After the scene is built: the controller, started.
  M_AdController* Start() {
    M_AdController* ctrl = M_AdController::Instance();
    EXPECT_TRUE(ctrl) << "no ad controller in the scene";
    if (ctrl) ctrl->Init(nullptr);
    return ctrl;
  }
  // A test may end with its video still on screen: the stand-in goes while the engine and the draw
  // list it is on are still alive (a member of the fixture, it is destroyed before the engine).
  ~AdStandIn() {
    platform::Context::Remove<platform::AdNetwork>();
    SdkKeys::Reload();
  }

  platform::AdNetwork* network = nullptr;
};

}  // namespace Plonq::test
