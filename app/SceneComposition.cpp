#include "app/SceneComposition.h"

#include "ad_offers/AdOffersScene.h"
#include "board/BoardScene.h"
#include "common/Summary.h"
#include "minigames/capsule_machine/CapsuleScene.h"
#include "minigames/fruits/FruitsScene.h"
#include "minigames/lottery/LotteryScene.h"
#include "minigames/scratch_card/ScratchCardScene.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "reward_card/cashout/CashOutScene.h"
#include "shell/ShellScene.h"

namespace plonq {

void ComposeScene(platform::Scene& scene) {
  // Balances read as zero until the subsystems that own them register.
  for (const char* key : {"coins", "money", "balls", "drops"})
    Summary::Set(key, [] { return std::string("0"); });
  platform::Scene::BuildScope build(scene);
  auto* cam = scene.CreateObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 0, -10});
  cam->AddComponent<platform::Camera>();
  // Routes presses to the UI first, then to the board's objects.
  scene.CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
  // The hub wakes before the board, which reads it when it wakes.
  Plonq::UIManager* hub = Plonq::ShellScene::Build(scene);
  // The cash-out ladder before the board: the holes read its record from their first draw.
  Plonq::CashOutScene::Build(scene);
  Plonq::BoardScene::Build(scene, hub);
  // On the board and over it: after the board, whose screen the ad button sits on.
  Plonq::AdOffersScene::Build(scene, hub);
  Plonq::LotteryScene::Build(scene, hub);
  Plonq::ScratchCardScene::Build(scene, hub);
  Plonq::CapsuleScene::Build(scene, hub);
  Plonq::FruitsScene::Build(scene, hub);
}

}  // namespace plonq
