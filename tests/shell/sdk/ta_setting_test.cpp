/*
 * Checks the values attached to every analytics event and the user properties set when the
 * TaSetting object starts. Balances are written to the player data, the object is launched or
 * relaunched, and the recorded events are read back. The attached values are worked out at each
 * send, and they are present even before the object exists.
 */
#include <gtest/gtest.h>

#include "player_state/PlayerDataManager.h"
#include "shell/M_SDK.h"
#include "shell/TaSetting.h"
#include "tests/shell/sdk/SdkFixture.h"

namespace plonq::test::sdk {
namespace {

using Plonq::PlayerDataManager;

class TaSettingTest : public SdkFixture {
 protected:
  Plonq::TaSetting* Launch() {
    if (ta_) scene().DestroyImmediate(&ta_->gameObject());
    ta_ = scene().CreateObject("TaSetting")->AddComponent<Plonq::TaSetting>();
    // Set ahead of Step(), which runs the start that uses it.
    ta_->bundleId = "quorvel";
    Step();
    return ta_;
  }
  Plonq::TaSetting* ta_ = nullptr;
};

TEST_F(TaSettingTest, EveryEventCarriesTheValuesOfItsOwnMoment) {
  PlayerDataManager::Coin(100);
  Launch();
  Plonq::M_SDK::TaEventLog("first");
  PlayerDataManager::Coin(250);
  PlayerDataManager::Money(7'500);
  Plonq::M_SDK::TaEventLog("second");

  // at(0) throws when the event is missing, so the test fails cleanly and does not read past the
  // end.
  const auto first = Events("v2_10_first").at(0)["properties"];
  const auto second = Events("v2_10_second").at(0)["properties"];
  // The first event keeps 100 although the balance has since become 250: values are taken when an
  // event is sent, not when it is read.
  EXPECT_EQ(first["coins_amount"], 100);
  EXPECT_EQ(second["coins_amount"], 250);
  EXPECT_EQ(second["dollar_amount"], 7'500);
  EXPECT_EQ(second["continuous_login_days"], 1);
  EXPECT_EQ(second["#device_id"], analytics->deviceId());
  EXPECT_EQ(second["bundle_id"], "quorvel");
}

// After a restart the board sends events (offline balls holed) before TaSetting starts: they carry
// the super properties all the same, and TaSetting's own start keeps them.
TEST_F(TaSettingTest, EventsBeforeTheStartCarryTheSuperPropertiesToo) {
  PlayerDataManager::Coin(321);
  // No TaSetting object exists at this point, so the attached values have to come from elsewhere.
  Plonq::M_SDK::TaEventLog("ball_holed", {{"hole", 1}});
  Launch();
  Plonq::M_SDK::TaEventLog("ball_holed", {{"hole", 2}});
  const auto events = Events("v2_10_ball_holed");
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) {
    const auto& p = e["properties"];
    EXPECT_EQ(p["#device_id"], analytics->deviceId());
    EXPECT_EQ(p["bundle_id"], "quorvel");
    EXPECT_EQ(p["coins_amount"], 321);
    EXPECT_TRUE(p.contains("dollar_amount") && p.contains("continuous_login_days"));
  }
  EXPECT_EQ(events[0]["properties"]["hole"], 1);
}

TEST_F(TaSettingTest, StartSetsTheVersionAndBalanceUserProperties) {
  PlayerDataManager::Coin(40);
  // A balance beyond the 32-bit range, to show that it reaches analytics without being cut.
  PlayerDataManager::Money(123'456'789'012LL);
  Launch();
  EXPECT_EQ(analytics->userProperties()["coins_amount"], 40);
  EXPECT_EQ(analytics->userProperties()["dollar_amount"], 123'456'789'012LL);
  EXPECT_EQ(analytics->userProperties()["registeredVersion"], "2.10");
  EXPECT_EQ(analytics->userProperties()["curVersion"], "2.10");
  EXPECT_EQ(UserLines("user_set_once", "registeredVersion").size(), 1u);
}

TEST_F(TaSettingTest, DroppedBallsAreAddedOnceAndCleared) {
  PlayerDataManager::DropBallCount(12);
  Launch();
  EXPECT_EQ(PlayerDataManager::DropBallCount(), 0);
  EXPECT_EQ(analytics->userProperties()["dropBall"], 12);
  // The first launch sent the 12 drops and reset the counter to 0, so this one finds nothing to
  // add. Three new drops then bring the sum to 15; without the reset the 12 would be added again.
  Launch();
  EXPECT_EQ(UserLines("user_add", "dropBall").size(), 1u) << "a launch without drops adds nothing";
  PlayerDataManager::DropBallCount(3);
  Launch();
  EXPECT_EQ(analytics->userProperties()["dropBall"], 15);
}

TEST_F(TaSettingTest, FirstResumeClearsTheFirstOpenFlag) {
  Plonq::TaSetting* ta = Launch();
  engine.SetPaused(true);
  Step();
  // Going into pause must leave the flag alone; it is the return that clears it.
  EXPECT_TRUE(ta->isTodayFirstOpne);
  engine.SetPaused(false);
  Step();
  EXPECT_FALSE(ta->isTodayFirstOpne);
}

}  // namespace
}  // namespace plonq::test::sdk
