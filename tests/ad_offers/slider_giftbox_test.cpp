/*
 * Tests the time-driven side of the offers: the button that slides in for thirty seconds, the gift
 * box that flies from the bottom to the top, and the panels that wait, fade or shrink. The fixture
 * builds each on the hub's board with just the parts it needs, then runs game time to chosen
 * moments and compares positions, texts and flags. A tap on the button or the box leads to the
 * hub's money dialog, which refuses to open while inBigMoneyUI is set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ad_offers/BtnAdSliderManager.h"
#include "ad_offers/FlyBoxReward.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIJiLi.h"
#include "board/BigMoneyMgr.h"
#include "board/MainGameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using PDM = PlayerDataManager;
using platform::RectTransform;
using test::HubTest;

// Anchors and pivot sit at the centre, so `pos` is the offset from the parent's centre and can be
// compared directly with anchoredPosition later.
RectTransform* Rect(platform::Scene& scene, const char* name, platform::Transform* parent,
                    platform::Vec2 pos) {
  platform::GameObject* go = scene.CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {100, 100});
  return rt;
}

TEST(SliderCountDown, WholeSecondsThenTheThousandthsOfTheFraction) {
  // The fraction is cut, not rounded, and not padded: 1.0005 leaves half a thousandth and gives
  // 0ms. A time just below zero, as the last frame may leave, shows as zero.
  const std::pair<double, const char*> cases[] = {{0.25, "0s:250ms"}, {29.512, "29s:512ms"},
                                                  {30, "30s:0ms"},    {1.0005, "1s:0ms"},
                                                  {0, "0s:0ms"},      {-0.01, "0s:0ms"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(BtnAdSliderManager::CountDownText(seconds), text) << seconds;
}

// The slider, the gift box and the panels on the hub's board, built as small as each needs.
class SliderGiftBoxTest : public HubTest {
 protected:
  void SetUp() override {
    Wake();
    platform::Scene::BuildScope build(scene());
    // The slider takes this x of -95 as startPosX, the place it returns to whenever it slides in.
    RectTransform* rt = Rect(scene(), "BtnAdSliderManager", &mainGameUI->transform(), {-95, 330});
    sliderBtn = rt->gameObject().AddComponent<platform::Button>();
    slider = rt->gameObject().AddComponent<BtnAdSliderManager>();
    platform::GameObject* t = scene().CreateObject("TxtCountDown", &rt->transform());
    slider->TxtCountDown = t->AddComponent<platform::Text>();
    slider->Shadow = scene().CreateObject("Shadow", &rt->transform());
    slider->Progress = scene().CreateObject("Progress", &rt->transform())->AddComponent<platform::Image>();
  }
  // Isjili is static and holds the gift box back while true, so a test that fails midway must not
  // leave it set for the next.
  ~SliderGiftBoxTest() override { MainGameUI::Isjili = false; }

  float x() const { return slider->thisTrs->anchoredPosition().x; }
  // Slides in and waits for the countdown to start.
  void OpenSlider() {
    // isClisk turns true once the button is in place, and 1.1 s outlasts the slide.
    slider->Open();
    RunFor(1.1);
    ASSERT_TRUE(slider->isClisk);
  }
  // A box on its own path under the hub, with the rewards gate `open` (money opens it).
  FlyGiftBox* Box(bool gateOpen) {
    // Written in both cases, so the gate's state never depends on money left from before.
    PDM::Money(gateOpen ? 1000 : 0);
    platform::Scene::BuildScope build(scene());
    FlyGiftBox* box = giftBox;
    box->gameObject().AddComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                               {0, 0}, {100, 100});
    box->btn = box->gameObject().AddComponent<platform::Button>();
    // The markers give round numbers to check against: the box rises from y -1000 to 1000 and
    // sways between x -300 and 300.
    box->topTarget = &Rect(scene(), "top", &hub->transform(), {0, 1000})->gameObject();
    box->bottomTarget = &Rect(scene(), "bottom", &hub->transform(), {0, -1000})->gameObject();
    box->leftTarget = &Rect(scene(), "left", &hub->transform(), {-300, 0})->gameObject();
    box->rightTarget = &Rect(scene(), "right", &hub->transform(), {300, 0})->gameObject();
    box->timerDuration = 25;
    return box;
  }
  platform::Vec2 BoxPos() const { return giftBox->GetComponent<RectTransform>()->anchoredPosition(); }

  BtnAdSliderManager* slider = nullptr;
  platform::Button* sliderBtn = nullptr;
};

TEST_F(SliderGiftBoxTest, TheSliderStartsHiddenOffersThirtySecondsAndSlidesOutWithTheTapStillLive) {
  Steps(2);
  ASSERT_EQ(BtnAdSliderManager::ins, slider);
  EXPECT_FLOAT_EQ(slider->startPosX, -95);
  RunFor(1.1);
  EXPECT_FLOAT_EQ(x(), slider->endPosX) << "hidden on wake";
  EXPECT_FALSE(slider->isClisk);
  OpenSlider();
  EXPECT_FLOAT_EQ(x(), -95);
  EXPECT_TRUE(slider->Shadow->activeSelf());
  EXPECT_TRUE(slider->TxtCountDown->gameObject().activeSelf());
  // The countdown counts game time down from 30 and shows it.
  RunFor(10);
  // 30 - 10 = 20. The countdown began shortly before OpenSlider returned, so slightly less than 20
  // s is left and the text already reads 19.
  EXPECT_NEAR(slider->thisTime, 20, 0.1);
  EXPECT_EQ(slider->TxtCountDown->text().substr(0, 4), "19s:");
  // Makes 31 s in all, enough for the rest of the countdown and the slide out after it.
  RunFor(21);
  EXPECT_FALSE(slider->TxtCountDown->gameObject().activeSelf());
  EXPECT_FALSE(slider->Shadow->activeSelf());
  EXPECT_FLOAT_EQ(x(), slider->endPosX);
  EXPECT_TRUE(slider->isClisk) << "the run-out leaves the tap live";
}

TEST_F(SliderGiftBoxTest, TheCountDownPassesAQuarterSecondLeftAsItsDisplayForm) {
  Steps(2);
  std::set<std::string> seen;
  slider->Open();
  // Quarter-second frames: every value the countdown takes is a whole number of quarters.
  for (int i = 0; i < 4 * 33; ++i) {
    // 4 * 33 = 132 frames of 0.25 s make 33 s, which covers the slide in, the whole countdown and
    // its end. Quarters are exact in binary, so the values gather no rounding error and the texts
    // can be matched exactly.
    Steps(1, 0.25);
    if (slider->TxtCountDown->gameObject().activeSelf()) seen.insert(slider->TxtCountDown->text());
  }
  EXPECT_TRUE(seen.count("0s:250ms"));
  EXPECT_TRUE(seen.count("29s:750ms"));
}

TEST_F(SliderGiftBoxTest, ARefusedMoneyDialogStillSlidesTheSliderOut) {
  Steps(2);
  OpenSlider();
  BigMoneyMgr::inBigMoneyUI = true;  // the coin dialog is up
  // Goes through the button's own event, which also proves that the slider has wired its handler;
  // the later taps call the handler directly.
  sliderBtn->onClick.Invoke();
  EXPECT_FALSE(adMoney->gameObject().activeSelf());
  EXPECT_FALSE(slider->isClisk);
  EXPECT_FALSE(slider->TxtCountDown->gameObject().activeSelf());
  RunFor(1.1);
  EXPECT_FLOAT_EQ(x(), slider->endPosX);
  // Without the refusal the same tap opens the money dialog with a big-money amount.
  BigMoneyMgr::inBigMoneyUI = false;
  OpenSlider();
  slider->ThisBtnOnClick();
  EXPECT_TRUE(adMoney->gameObject().activeSelf());
  EXPECT_GE(adMoney->addNum, 15000);
  EXPECT_LT(adMoney->addNum, 30000);
  // The first tap cleared isClisk, so this one finds no live offer.
  slider->ThisBtnOnClick();
  EXPECT_FALSE(slider->isClisk) << "one tap, one dialog";
}

TEST_F(SliderGiftBoxTest, AnOpenDuringAnOfferRestartsTheCountdown) {
  Steps(2);
  OpenSlider();
  RunFor(15);
  slider->Open();
  RunFor(1.1);
  EXPECT_NEAR(slider->thisTime, 30, 0.2);
  // The first countdown began about 36 s ago (15 + 1.1 + 20) and would have ended by now, while
  // the second still has some 10 s to go.
  RunFor(20);
  EXPECT_TRUE(slider->TxtCountDown->gameObject().activeSelf()) << "the first countdown no longer ends it";
}

#ifdef PLONQ_DEV_TOOLS
TEST_F(SliderGiftBoxTest, TheDeveloperKeySlidesTheSliderIn) {
  Steps(2);
  // Waits out the slide that hides the button on wake, so the key press alone brings it in.
  RunFor(1.1);
  platform::Keyboard::PushKeyDown('o');
  RunFor(1.2);
  EXPECT_TRUE(slider->isClisk);
  EXPECT_FLOAT_EQ(x(), -95);
}
#endif

TEST_F(SliderGiftBoxTest, TheGiftBoxStaysParkedWithTheGateClosed) {
  FlyGiftBox* box = Box(false);
  Steps(2);
  box->Fly();
  EXPECT_FALSE(box->isFly);
  // With the gate closed Fly does not even set a retry, so the box stays down until something
  // calls Fly again.
  EXPECT_FALSE(box->loopTimer) << "nothing is scheduled";
  RunFor(60);
  EXPECT_FALSE(box->isFly);
  EXPECT_FLOAT_EQ(BoxPos().y, -1000);
}

TEST_F(SliderGiftBoxTest, InBonusTimeTheBoxRetriesEveryTenSecondsThenRisesAndSways) {
  FlyGiftBox* box = Box(true);
  Steps(2);
  MainGameUI::Isjili = true;
  box->Fly(35);  // bonus time's start
  // Just past the 35 s delay, so the first attempt has been made and refused. The extra 0.1 s
  // keeps each later check right after a retry, not on its edge.
  RunFor(35.1);
  for (int retry = 0; retry < 3; ++retry) {
    ASSERT_TRUE(box->loopTimer);
    EXPECT_FLOAT_EQ(box->loopTimer->duration(), 10);
    EXPECT_FALSE(box->isFly);
    EXPECT_FLOAT_EQ(BoxPos().y, -1000);
    RunFor(10);
  }
  MainGameUI::Isjili = false;
  // Clearing the flag starts nothing by itself; the pending retry finds it cleared and launches
  // the box about 0.1 s before this run ends.
  RunFor(10);
  EXPECT_TRUE(box->isFly);
  // 25 s from the bottom to the top, linear; the sway reaches the left marker after 10 s.
  RunFor(10);
  // Comes to -1000 + 800 = -200. The box climbs 80 units a second, so the tolerance of 40 is half
  // a second, enough for the 0.1 s head start.
  EXPECT_NEAR(BoxPos().y, -1000 + 2000 * 10.0 / 25, 40);
  EXPECT_NEAR(BoxPos().x, -300, 5);
  RunFor(15.2);
  EXPECT_FLOAT_EQ(BoxPos().y, 1000);
  EXPECT_FALSE(box->isFly);
  ASSERT_TRUE(box->loopTimer);
  EXPECT_FLOAT_EQ(box->loopTimer->duration(), 25) << "the next flight waits timerDuration";
}

TEST_F(SliderGiftBoxTest, ATapOnTheBoxParksItOpensTheMoneyDialogAndSchedulesTheNextFlight) {
  FlyGiftBox* box = Box(true);
  Steps(2);
  box->Fly();
  // Five seconds lift the box by about 400 units, to near -600, so finding it at -1000 after the
  // tap shows that it was put back.
  RunFor(5);
  ASSERT_TRUE(box->isFly);
  box->btn->onClick.Invoke();
  EXPECT_FALSE(box->isFly);
  EXPECT_FLOAT_EQ(BoxPos().y, -1000);
  EXPECT_TRUE(adMoney->gameObject().activeSelf());
  ASSERT_TRUE(box->loopTimer);
  EXPECT_FLOAT_EQ(box->loopTimer->duration(), 25);
  const auto events = Events("btnClick");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["properties"].value("button_scene", ""), "flyGiftBox");
  EXPECT_EQ(events.back()["properties"].value("button_id", ""), "clickOpen");
}

// --- the panels without an entry ---

TEST_F(SliderGiftBoxTest, SureToWinCloseOnAnInactivePanelDoesNothing) {
  platform::Button* ad =
      scene().CreateObject("adBtn", &sureToWin->transform())->AddComponent<platform::Button>();
  platform::Text* content =
      scene().CreateObject("c", &sureToWin->transform())->AddComponent<platform::Text>();
  sureToWin->adBtn = ad;
  sureToWin->backContent = content;
  // Full alpha and a scale of 1.1 are chosen because a Close that ran would change them: on the
  // open panel it sets the alpha to 0 and locks the button.
  content->setColor({1, 1, 1, 1});
  ad->transform().setLocalScale({1.1f, 1.1f, 1});
  Steps(2);
  ASSERT_FALSE(sureToWin->gameObject().activeSelf());
  sureToWin->Close();
  Steps(30);
  EXPECT_TRUE(ad->interactable());
  EXPECT_FLOAT_EQ(ad->transform().localScale().x, 1.1f);
  EXPECT_FLOAT_EQ(content->color().a, 1);
  // Open, the same call resets the panel and fades it out.
  hub->ShowSureToWinUI();
  Steps(30);
  ASSERT_TRUE(sureToWin->gameObject().activeSelf());
  RunFor(3.6);
  EXPECT_FLOAT_EQ(content->color().a, 1) << "the back link faded in after 3 s";
  sureToWin->Close();
  // The button and the back link are reset at once, while the panel stays active until its fade is
  // over.
  EXPECT_FALSE(ad->interactable());
  EXPECT_FLOAT_EQ(content->color().a, 0);
  Steps(30);
  EXPECT_FALSE(sureToWin->gameObject().activeSelf());
}

TEST_F(SliderGiftBoxTest, TheBonusDoublePaysOnlyAfterACompletedVideo) {
  platform::GameObject* go = scene().CreateObject("UIJiLi", &hub->transform());
  go->AddComponent<RectTransform>();
  go->AddComponent<platform::CanvasGroup>();
  UIJiLi* jili = go->AddComponent<UIJiLi>();
  jili->video_btn = scene().CreateObject("video", &go->transform())->AddComponent<platform::Button>();
  game->GetJiliNum(12345);
  const int64_t before = PDM::Money();
  // No video can become ready in this fixture, so the wait runs out: six loops in 3.1 s, about
  // half a second each. The second tap falls within the wait and must not prolong it.
  jili->VideoBtnOnClick();
  jili->VideoBtnOnClick();
  EXPECT_FALSE(jili->video_btn->interactable());
  RunFor(3.1);
  EXPECT_FALSE(jili->busy()) << "six loops without a video end the wait";
  EXPECT_TRUE(jili->video_btn->interactable());
  RunFor(3);
  EXPECT_EQ(PDM::Money(), before) << "no video, no payment";
  EXPECT_TRUE(go->activeSelf());
  // An outcome nobody asked for pays nothing either.
  jili->AdComplete("UIJili");
  RunFor(3);
  EXPECT_EQ(PDM::Money(), before);
}

TEST_F(SliderGiftBoxTest, TheGiftBoxRewardPanelShrinksAwayOnNoThanks) {
  using Zell::Application::Entities::FlyBoxReward;
  platform::GameObject* go = scene().CreateObject("FlyBoxReward", &hub->transform());
  FlyBoxReward* panel = go->AddComponent<FlyBoxReward>();
  platform::GameObject* group = scene().CreateObject("scaleGroup", &go->transform());
  panel->scaleGroup = group;
  Steps(2);
  panel->OnRedeemBtn();
  EXPECT_TRUE(go->activeSelf()) << "redeem only clicks";
  panel->OnNoThanksBtn();
  RunFor(0.25);
  // A quarter of a second in, the shrink is under way but not over: the group is already smaller
  // and the panel still active. After 0.65 s in all it must have switched itself off.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_LT(group->transform().localScale().x, 1);
  RunFor(0.4);
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace Plonq
