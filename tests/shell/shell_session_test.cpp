/*
 * Checks which language the shell settles on at start and what survives a restart on the same data
 * folder. Each test sets LC_ALL before the scene is built, since building wakes the hub that picks
 * the language, then steps a frame and reads I18NManager's static state and the hub's texts.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/I18NManager.h"
#include "shell/LoadingUI.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedEnv.h"

namespace Plonq {
namespace {

using plonq::test::Harness;
using plonq::test::HarnessOptions;
using plonq::test::ScopedEnv;

// The real session on a fresh data folder with the shell's part of the scene, started again on the
// same folder as a player reopening the app.
class ShellSessionTest : public ::testing::Test {
 public:
  static HarnessOptions Options() {
    HarnessOptions o;
    // The session starts with an empty scene, so Build adds the camera, event system and shell
    // itself.
    o.composeScene = false;
    return o;
  }
  // The hub wakes (and picks the language) when this returns.
  UIManager* Build() {
    platform::Scene& scene = harness.scene();
    platform::Scene::BuildScope build(scene);
    platform::GameObject* cam = scene.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<platform::Camera>();
    scene.CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    return ShellScene::Build(scene);
  }
  void Restart() {
    harness.Restart();
    // The old hub belonged to the ended session, so pointers taken from it must not be used after
    // this.
    hub = Build();
  }

  Harness harness{Options()};
  UIManager* hub = nullptr;
};

TEST_F(ShellSessionTest, AnIndonesianChoiceOutlivesARestartOnAnEnglishDevice) {
  {
    // Scoped to the first start, so only the saved choice can bring Indonesian back later.
    ScopedEnv indonesian("LC_ALL", "id_ID.UTF-8");
    hub = Build();
    harness.Step(1);
    ASSERT_EQ(I18NManager::area, Area::RP);
  }
  PlayerDataManager::Money(1500);
  ScopedEnv english("LC_ALL", "en_US.UTF-8");
  Restart();
  harness.Step(1);
  EXPECT_EQ(I18NManager::Language, 2);
  EXPECT_EQ(I18NManager::area, Area::RP);
  // The amount is kept in hundredths: 1500 shows as 15.00.
  EXPECT_EQ(hub->txtMoney->text(), "15.00");
}

TEST_F(ShellSessionTest, AnEnglishStartSavesNoLanguageAndTheHubIsUpOnceTheCoverHasGone) {
  ScopedEnv english("LC_ALL", "en_US.UTF-8");
  hub = Build();
  harness.Step(1);
  EXPECT_EQ(I18NManager::area, Area::USD);
  harness.RunFor(3);
  EXPECT_FALSE(hub->loadingUI->gameObject().activeSelf());
  EXPECT_EQ(hub->txtCoin->text(), "0");
  EXPECT_EQ(hub->txtMoney->text(), "0.00");
  Restart();
  harness.Step(1);
  EXPECT_EQ(I18NManager::area, Area::USD);
  // The cover is up again one frame into the new session.
  EXPECT_TRUE(hub->loadingUI->gameObject().activeSelf());
}

}  // namespace
}  // namespace Plonq
