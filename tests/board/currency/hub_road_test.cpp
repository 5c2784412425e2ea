#include <gtest/gtest.h>

#include "board/M_CoinParitcle.h"
#include "platform/ui/Image.h"
#include "player_state/PlayerDataManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq::test {
namespace {

// The road inside the shell's hub: the board's singleton builds its own flight area on the hub,
// big gains fly there and land at the counters, and each sends its analytics event.
class HubRoadTest : public HubTest {
 protected:
  void SetUp() override {
    Wake();
    Steps(2);
    ASSERT_TRUE(game->coinParitcle);
  }
};

TEST_F(HubRoadTest, BigGainsFlyOnTheHubAndLandAtTheCounters) {
  M_CoinParitcle* area = game->coinParitcle.get();
  EXPECT_TRUE(area->transform().IsChildOf(&hub->transform()));
  EXPECT_TRUE(game->effctFlyMask);

  game->AddCoin(300, std::string("bottomHole"));
  EXPECT_TRUE(game->effctFlyMask->gameObject().activeSelf()) << "the dimmer shows while coins fly";
  EXPECT_GT(area->flyingCount(), 0);
  RunFor(3);
  EXPECT_EQ(PlayerDataManager::Coin(), 300);
  EXPECT_FALSE(game->effctFlyMask->gameObject().activeSelf());
  ASSERT_EQ(Events("bigCoin").size(), 1u);
  EXPECT_NE(Events("bigCoin")[0].dump().find("bottomHole"), std::string::npos);

  game->AddMoney(25, true, "addMoneyUI", 2);
  RunFor(3);
  EXPECT_EQ(PlayerDataManager::Money(), 25);
  EXPECT_EQ(Events("adBigMoney").size(), 1u);

  game->AddBall(15, true, "slotMachine");
  RunFor(3);
  EXPECT_EQ(Events("bigBall").size(), 1u);
  EXPECT_EQ(area->flyingCount(), 0);
}

}  // namespace
}  // namespace Plonq::test
