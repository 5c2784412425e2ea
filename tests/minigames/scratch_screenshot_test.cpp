/*
 * Plays one scratch card through a real window, from the entry button to the payout, and judges
 * each stage by pixels read from screenshots and by the player's money. Pushed pointer events take
 * effect as frames run, so each stage runs frames or waits before it looks. The stages build on
 * each other: the reward cells are summed while the page is still open, and the last shot reopens
 * the card that the drag scratched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "minigames/scratch_card/Scratchers.h"
#include "minigames/scratch_card/ScratchersEnterBtn.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;
using platform::Color;
using platform::Vec2;
using platform::test::Png;
using plonq::test::WindowOptions;
using plonq::test::WindowSessionTest;

// The cover picture's lighter grey, and how far a revealed spot must be from it.
bool CoverGrey(Color c) {
  // Grey leaning to blue: green stays close to red, and blue may exceed red by less than 0.1 but
  // never fall below it. So (0.7, 0.7, 0.75) counts as cover, while (0.7, 0.7, 0.65) does not.
  return c.r > 0.5f && c.r < 0.9f && std::fabs(c.r - c.g) < 0.06f && std::fabs(c.b - c.r) < 0.1f &&
         c.b >= c.r;
}

// A scratch card in a window (under Xvfb): before scratching, half scratched along a scripted drag, and
// after the payout.
class ScratchScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.beforeLoading = [this] {
      {
        platform::Scene::BuildScope build(session->engine().scene());
        // The object is added only when the scene has none, so a scene that already brings one
        // does not end up with two.
        if (!session->engine().scene().FindObjectOfType<Quenbrook::Sdk::Gift::RewardGiftSDK>(true))
          session->engine()
              .scene()
              .CreateObject("RewardGiftSDK")
              ->AddComponent<Quenbrook::Sdk::Gift::RewardGiftSDK>();
      }
      PDM::Money(100);
    };
    OpenWindow(2525, "scratch", options);
  }
};

TEST_F(ScratchScreenshotTest, ACardBeforeScratchingHalfScratchedAlongADragAndAfterThePayout) {
  ScratchersEnterBtn* entry = ScrapingCardMgr::Instance().enterBtn.get();
  ASSERT_NE(entry, nullptr);
  {
    auto png = Shot("board_entry");
    ASSERT_TRUE(png->ok());
  }
  entry->btnScratchersEnter->onClick.Invoke();
  Run(0.5);
  ScrapingCardSystem* page = ScrapingCardMgr::Instance().scrapingCardSystem.get();
  ASSERT_NE(page, nullptr);
  Scratchers* layer = page->scratchers.get();
  ASSERT_NE(layer, nullptr);
  // Measured once while the card is open and used for every later press and pixel, including those
  // after reopening, so the card has to come back at the same place.
  const platform::Rect r = layer->GetComponent<platform::RectTransform>()->screenRect();
  {
    auto png = Shot("before");
    ASSERT_TRUE(png->ok());
    for (Vec2 p : {r.center(), Vec2{r.x + r.width * 0.2f, r.y + r.height * 0.8f}})
      EXPECT_TRUE(CoverGrey(png->AtLogical(p)))
          << "covered at " << p.x << "," << p.y << ": " << platform::test::ColorText(png->AtLogical(p));
  }

  // A scripted drag: three sweeps across the upper half of the card.
  const float rows[] = {r.y + r.height * 0.85f, r.y + r.height * 0.7f, r.y + r.height * 0.55f};
  Push(platform::PointerEvent::Type::Down, {r.x + 10, rows[0]});
  Frame();
  for (int row = 0; row < 3; ++row) {
    const bool right = row % 2 == 0;
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20;
      // Even rows run left to right and odd rows back, so the pointer only moves vertically
      // between sweeps. With a 420 wide card, each of the 20 steps is (420 - 20) / 20 = 20 units,
      // one step per frame.
      Push(platform::PointerEvent::Type::Move,
           {right ? r.x + 10 + t * (r.width - 20) : r.x + r.width - 10 - t * (r.width - 20), rows[row]});
      Frame();
    }
  }
  Push(platform::PointerEvent::Type::Up, {r.x + 10, rows[2]});
  Frame();
  Frame();
  ASSERT_FALSE(layer->isFinished) << "half a card is not revealed";
  // Measured straight from the mask, since the layer's own measure is timed and may lag behind the
  // last stroke.
  const float progress = layer->GetScratchersProgress(&layer->renderTexture());
  EXPECT_GT(progress, 0.2f);
  EXPECT_LT(progress, 0.65f);
  {
    auto png = Shot("half");
    ASSERT_TRUE(png->ok());
    EXPECT_FALSE(CoverGrey(png->AtLogical({r.center().x, rows[1]}))) << "erased along the path";
    EXPECT_TRUE(CoverGrey(png->AtLogical({r.center().x, r.y + r.height * 0.15f})))
        << "still covered below it";
  }

  // Leaving after a stroke pays the card; coming back shows it revealed.
  int64_t cardMoney = 0;
  // Only the money cells are added up, because the money balance is all that is compared below.
  for (const auto& [pos, cell] : page->rewardDic)
    if (cell.type == RewardType::Money) cardMoney += cell.count;
  // Read right before leaving, so the check does not depend on the starting balance. The exact
  // match below also fails if the card is paid twice.
  const int64_t money = PDM::Money();
  page->btnBack->onClick.Invoke();
  Run(3.0);
  EXPECT_EQ(PDM::Money(), money + cardMoney);
  entry->btnScratchersEnter->onClick.Invoke();
  Run(0.5);
  {
    auto png = Shot("after_payout");
    ASSERT_TRUE(png->ok());
    // The same spot was still grey in the half shot, and no sweep came near it, so only revealing
    // the card can have cleared it.
    EXPECT_FALSE(CoverGrey(png->AtLogical({r.center().x, r.y + r.height * 0.15f}))) << "the cover is gone";
    EXPECT_EQ(UIManager::ins->txtMoney->text(), LocMoney::MoneyFormat(PDM::Money()));
  }
}

}  // namespace
}  // namespace Plonq::test
