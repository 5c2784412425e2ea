/*
 * Tests the loading screen from its first frame to its close. The bar fills for two seconds, then
 * the screen waits briefly, grows and fades, and at the end it goes inactive, starts the music and
 * settles the cash-out tag on the coin counter. The whole run takes about 2.7 s, which is why
 * tests interested only in the outcome run for three. Balances are set before Wake() because the
 * rewards gate depends on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/LoadingUI.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

class LoadingTest : public test::HubTest {
 public:
  // The sound player with a clip of its own for the main music, to see when it starts.
  void AddSoundPlayer() {
    // The source and the clip are assigned inside the build scope, so the player is complete
    // before the hub wakes and asks for music.
    platform::Scene::BuildScope build(scene());
    platform::GameObject* go = scene().CreateObject("M_AudioManager");
    auto* source = go->AddComponent<platform::AudioSource>();
    audio = go->AddComponent<M_AudioManager>();
    audio->audioSource = source;
    platform::AudioClip::Recipe recipe;
    recipe.length = 0.5f;
    music = platform::AudioClip::Synthesize("music", recipe);
    audio->ClipOf(AUDIOTYPE::MainBGM) = music;
  }
  // Clears the scene in the destructor body, which runs before the fixture's own members, such as
  // the clip, are destroyed.
  ~LoadingTest() override { scene().Clear(); }

  LoadingUI* loading() { return hub->loadingUI.get(); }
  std::string Percent() { return loading()->txt_value->text(); }
  bool LoadingActive() { return loading()->gameObject().activeSelf(); }
  // The tag is looked up by name under the coin button, so the child must be called "CashOut" in
  // the scene.
  bool CashOutShown() { return hub->btnCoin->transform().Find("CashOut")->gameObject().activeSelf(); }

  M_AudioManager* audio = nullptr;
  std::shared_ptr<platform::AudioClip> music;
};

TEST_F(LoadingTest, FillsForTwoSecondsThenScalesUpFadesOutAndStartsTheMusic) {
  AddSoundPlayer();
  Wake();
  ASSERT_TRUE(LoadingActive());
  Steps(1);
  EXPECT_EQ(Percent(), "0%");
  EXPECT_EQ(loading()->txt_v->text(), "V1.2.3");
  EXPECT_EQ(loading()->txt_i->text(), "Plonq Test on Google Play");

  RunFor(1.0);
  // std::stoi stops at the percent sign, so "50%" gives 50. The range of 45 to 55 allows for frame
  // rounding at the halfway point.
  const int half = std::stoi(Percent());
  EXPECT_GE(half, 45);
  EXPECT_LE(half, 55);

  RunFor(0.95);  // just short of the end of the fill
  EXPECT_NE(Percent(), "100%");
  EXPECT_FALSE(loading()->isCloseLoading);
  RunFor(0.1);
  // The close begins when the fill ends, but the label is allowed one more step to reach 100%.
  EXPECT_TRUE(loading()->isCloseLoading);
  Steps(1);
  EXPECT_EQ(Percent(), "100%");

  // The close: 0.2 s of delay, then 0.5 s of scale and fade; the music waits for the fade's end.
  RunFor(0.55);
  EXPECT_TRUE(LoadingActive());
  // About 0.35 s of the half-second animation has run: the screen is already well enlarged and
  // partly faded, but still active and without its music.
  EXPECT_GT(loading()->transform().localScale().x, 1.5f);
  EXPECT_LT(loading()->GetComponent<platform::CanvasGroup>()->alpha(), 1);
  EXPECT_NE(audio->audioSource->clip, music);
  RunFor(0.2);
  EXPECT_FALSE(LoadingActive());
  EXPECT_EQ(audio->audioSource->clip, music);

  auto steps = Events("uiLoading");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]["properties"]["step"], "begin");
  EXPECT_EQ(steps[1]["properties"]["step"], "over");
}

// The sparkle sits at the end of the fill as it grows.
TEST_F(LoadingTest, TheSparkleRidesTheEndOfTheFill) {
  Wake();
  platform::Image* bar = loading()->img_value.get();
  ASSERT_NE(bar, nullptr);
  platform::Transform* light = bar->transform().Find("Light");
  ASSERT_NE(light, nullptr);
  Steps(1);
  const float left = light->position().x;
  RunFor(1.0);
  const float half = light->position().x;
  RunFor(0.9);
  const float nearEnd = light->position().x;
  // Comparing positions a second apart shows steady movement to the right; the check after it ties
  // the anchor to the fill amount itself, within 0.02.
  EXPECT_GT(half, left + 50);
  EXPECT_GT(nearEnd, half + 50);
  EXPECT_NEAR(light->gameObject().GetComponent<platform::RectTransform>()->anchorMin().x, bar->fillAmount(),
              0.02f);
}

TEST_F(LoadingTest, ClosingWithTheGateClosedHidesTheCoinCountersCashOutTag) {
  Wake();
  RunFor(3);
  ASSERT_FALSE(LoadingActive());
  // No money was set, so the gate is closed and the tag is hidden when the screen closes. The log
  // line begins with the gate's value, "True" here and "False" in the open case.
  EXPECT_FALSE(CashOutShown());
  EXPECT_TRUE(log.Contains("TrueRewardGiftSDK.Ins.IsRewardClosed()"));
}

TEST_F(LoadingTest, ClosingWithTheGateOpenLeavesTheTagAsTheSceneHasIt) {
  PlayerDataManager::Money(5000);
  Wake();
  RunFor(3);
  ASSERT_FALSE(LoadingActive());
  // With the gate open the close does not touch the tag, so it keeps the active state it has in
  // the scene.
  EXPECT_TRUE(CashOutShown());
  EXPECT_TRUE(log.Contains("FalseRewardGiftSDK.Ins.IsRewardClosed()"));
}

TEST_F(LoadingTest, ThePercentageStopsWithTheScreen) {
  Wake();
  RunFor(3);
  ASSERT_FALSE(LoadingActive());
  // A marker text: if the percentage were still being written after the screen had gone, it would
  // be overwritten within the next half second.
  loading()->txt_value->setText("left alone");
  RunFor(0.5);
  EXPECT_EQ(Percent(), "left alone");
}

TEST_F(LoadingTest, ASecondCloseDoesNothing) {
  Wake();
  Steps(1);
  // Closes by hand long before the bar is full. One second covers the 0.2 s delay and the 0.5 s
  // animation.
  loading()->Close();
  RunFor(1);
  ASSERT_FALSE(LoadingActive());
  // Shown again, it fills once more but never closes a second time.
  loading()->Show();
  RunFor(3);
  // Three seconds would be enough for a full run, yet the screen stays up at 100%, and the two
  // events are still those of the first showing.
  EXPECT_TRUE(LoadingActive());
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(Events("uiLoading").size(), 2u);
}

TEST_F(LoadingTest, TheBalancesGoToTheUserPropertiesAtTheClose) {
  PlayerDataManager::Coin(777);
  PlayerDataManager::Money(1234);
  Wake();
  RunFor(3);
  const auto& user = analytics->userProperties();
  // The default of -1 makes a property that was never sent differ from a balance of 0.
  EXPECT_EQ(user.value("curCoin", -1), 777);
  EXPECT_EQ(user.value("curMoney", -1), 1234);
}

}  // namespace
}  // namespace Plonq
