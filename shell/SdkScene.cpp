#include "shell/SdkScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "player_state/PropertyManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/RewardSdkScene.h"
#include "shell/AttributionStarter.h"
#include "shell/M_SDK.h"
#include "shell/SdkKeys.h"
#include "shell/TaSetting.h"

namespace Plonq {

void SdkScene::Build(platform::Scene& scene) {
  const SdkKeys& keys = SdkKeys::Get();

  // The reward service first: M_SDK's start initialises it.
  scene.CreateObject("RewardGiftSDK")->AddComponent<Quenbrook::Sdk::Gift::RewardGiftSDK>()->country =
      Quenbrook::Sdk::Gift::Country::Foreign;
  // The SDK's own dialogs and money widget.
  Quenbrook::Sdk::Gift::RewardSdkScene::Build(scene);

  // The server day and the daily cycle; it waits for the reward service's gate.
  scene.CreateObject("PropertyManager")->AddComponent<PropertyManager>();

  auto* ta = scene.CreateObject("TaSetting")->AddComponent<TaSetting>();
  ta->bundleId = keys.analyticsBundleId;

  auto* attribution = scene.CreateObject("AttributionStarter")->AddComponent<AttributionStarter>();
  attribution->devKey = keys.attribution.devKey;
  attribution->appID = keys.attribution.appID;
  attribution->isDebug = keys.attribution.isDebug;
  attribution->getConversionData = keys.attribution.getConversionData;
  attribution->startEvent = keys.attribution.startEvent;
  attribution->getUniqueIdUrl = keys.attribution.getUniqueIdUrl;
  attribution->getJundgeUrl = keys.attribution.getJundgeUrl;

  auto* sdk = scene.CreateObject("M_SDK")->AddComponent<M_SDK>();
  sdk->showLog = keys.showLog;
  sdk->showSdkLog = keys.showSdkLog;
}

}  // namespace Plonq
