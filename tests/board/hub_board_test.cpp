#include <gtest/gtest.h>

#include <memory>

#include "board/BoardScene.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Input.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

// The board under the shell's real hub, tapped where the autoplayer taps: the hub's panels must
// let the tap through to the board once loading is over, and the board's screen joins the hub.
class HubBoardTest : public BoardTest {
 public:
  HubBoardTest() {
    platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    platform::Context::Set(std::make_unique<platform::AssetStore>())->Attach(engine);
    Corlane::Vanta::Initialize();
  }
  ~HubBoardTest() override {
    engine.scene().Clear();
    Corlane::Vanta::Shutdown();
    platform::Context::Remove<platform::AssetStore>();
    platform::Context::Remove<platform::Analytics>();
  }
};

TEST_F(HubBoardTest, AutoplayerTapsDropBallsOnceLoadingIsOver) {
  PDM::Ball(30);
  PDM::MainGameGuideProgress(1);
  UIManager* hub = nullptr;
  BallManager* balls = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    hub = ShellScene::BuildHub(scene());
    balls = BoardScene::Build(scene(), hub);
  }
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->mainGameUI.get(), MainGameUI::ins);
  RunFor(8);  // past the loading screen
  for (platform::Vec2 tap : {platform::Vec2{90, 600}, platform::Vec2{270, 820}, platform::Vec2{450, 700}}) {
    engine.PushPointer({platform::PointerEvent::Type::Down, tap, 0});
    engine.PushPointer({platform::PointerEvent::Type::Up, tap, 0});
    RunFor(0.45);
  }
  EXPECT_EQ(PDM::DropBallCount(), 3);
  EXPECT_EQ(PDM::Ball(), 27);
  EXPECT_EQ(balls->ballPool.size(), 3u);
  ASSERT_TRUE(MainGameUI::ins && MainGameUI::ins->ball);
  EXPECT_EQ(MainGameUI::ins->ball->text(), "27");
}

}  // namespace
}  // namespace Plonq::test
