#include "board/CashSwitchScene.h"

#include "ad_offers/BtnAdController.h"
#include "board/CheckRewardCardStatus.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "shell/UIManager.h"

namespace Plonq {

void CashSwitchScene::Build(platform::Scene& scene, UIManager* hub) {
  platform::GameObject* go = scene.CreateObject("CheckRewardCardStatus");
  auto* cash = go->AddComponent<CheckRewardCardStatus>();
  if (hub && hub->btnMoney) cash->money = &hub->btnMoney->gameObject();
  // The ad-offer button may not have woken yet, so it is looked up rather than read from `ins`.
  if (auto* ad = scene.FindObjectOfType<BtnAdController>(true)) cash->adButton = &ad->gameObject();
  // The lottery's title, prize pictures and info button, the loading screen's text and the image
  // slider come with their screens; until then those references stay unset.
  plonq::Summary::Set("gate",
                      [] { return std::string(CheckRewardCardStatus::GateOpen() ? "open" : "closed"); });
}

}  // namespace Plonq
