/*
 * Drives the reward card test panel by clicking its buttons and reading back what changed in the
 * SDK's state, on screen and on disk. Two tests build the SDK in the dialog fixture, instantiate
 * the panel themselves and step frames by hand; the last runs the game harness and reaches the
 * panel by its toggle key. Day, counters, permissions and log settings live in statics, so each
 * check depends on the values set just before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DialogTestSupport.h"
#include "reward_card/sdk/RewardCardSDK_Demo.h"
#include "tests/support/Harness.h"

namespace rcsdktest {
namespace {

using Plonq::RewardCardSDK_Demo;

class TestPanelTest : public DialogTest {
 protected:
  RewardCardSDK_Demo* Open() {
    // The parent is dereferenced unchecked, so Build must have run before this is called.
    platform::GameObject* go =
        engine.scene().Instantiate(RewardCardSDK_Demo::kTemplate, &GiftCardDialog::dialogParent->transform());
    Frame();
    return go ? go->GetComponent<RewardCardSDK_Demo>() : nullptr;
  }
  static platform::Button* ButtonOf(RewardCardSDK_Demo* demo, const char* name) {
    platform::Transform* t = demo->transform().Find(name);
    return t ? t->gameObject().GetComponent<platform::Button>() : nullptr;
  }
};

TEST_F(TestPanelTest, NextDayCountsActiveDaysAndSavingAppendsBlocks) {
  Build();
  DataManager::TimeNow("2026-12-31");
  RewardCardSDK_Demo* demo = Open();
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(Quenbrook::Sdk::Base::LogSdk::IsLogOn());
  EXPECT_TRUE(sdk->moneyUIShown());
  EXPECT_TRUE(sdk->moneyUIDraggable());
  const int days = DataManager::UserActiveDays();
  // A non-zero count goes in first, so the zero read after the clicks proves that changing the day
  // clears it.
  DataManager::ShowTimesOfDay(3);
  Click(ButtonOf(demo, "Btn_nextDay"));
  // The second click crosses from 2027-01-01 to 2027-01-02; the first took 2026-12-31 over the
  // year's end.
  Click(ButtonOf(demo, "Btn_nextDay"));
  EXPECT_EQ(DataManager::TimeNow(), "2027-01-02");
  EXPECT_EQ(DataManager::UserActiveDays(), days + 2);
  EXPECT_EQ(DataManager::ShowTimesOfDay(), 0);
  EXPECT_EQ(RewardCardSDK_Demo::DayAfter("2028-02-28"), "2028-02-29");
  EXPECT_EQ(RewardCardSDK_Demo::DayAfter("garbage"), "");

  Click(ButtonOf(demo, "Btn_insertAd"));
  Frame();
  EXPECT_EQ(demo->Txt_Info->text(), demo->InfoText());
  Click(ButtonOf(demo, "Btn_saveLog"));
  Click(ButtonOf(demo, "Btn_saveLog"));
  std::ifstream in(dir.path() / RewardCardSDK_Demo::kLogFile, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::size_t blocks = 0;
  for (auto at = text.find("New Log\xEF\xBC\x9A"); at != std::string::npos;
       at = text.find("New Log\xEF\xBC\x9A", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u) << "a second save appends to the same file";
  EXPECT_NE(text.find("interstitials today: 1"), std::string::npos) << "the on-screen log goes with it";
  EXPECT_EQ(platform::Browser::opened().size(), 2u);
}

TEST_F(TestPanelTest, SideCardLabelsAndThePermissionLoop) {
  GiftCard config = Bare();
  config.probability = {{"1,999", 100}};
  Quenbrook::Sdk::Gift::ViceModel side;
  side.type_id = 1;
  // An amount of 25 is shown as +0.25, so it counts hundredths; the 60 below becomes the
  // percentage. Number 2 has no entry in vice_model, so its button shows the no-data text.
  side.dollar = {{"1", 25}};
  side.probability = {{"1", 60}};
  config.vice_model = {{"1", side}};
  Build(Country::Foreign, config);
  // Only index 1 is refused, so the loop gets past index 0 and then has to wait.
  platform::Permissions::SetRefused({RewardCardSDK_Demo::kPermissions[1]});
  RewardCardSDK_Demo* demo = Open();
  ASSERT_NE(demo, nullptr);
  auto value = [&](int n) {
    platform::Transform* t = demo->transform().Find("Btn_model" + std::to_string(n) + "/Value");
    return t ? t->gameObject().GetComponent<platform::Text>()->text() : "<none>";
  };
  EXPECT_EQ(value(1), "+0.25(60%)");
  EXPECT_EQ(value(2), "数据不存在");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(demo->permissionIndex(), 1) << "a refused permission holds the loop";
  EXPECT_EQ(platform::Permissions::requestCount(RewardCardSDK_Demo::kPermissions[1]), 1) << "asked once only";
  platform::Permissions::SetRefused({});
  // The loop does not ask twice, so the test makes the second request itself; the loop then
  // notices the grant and moves on to 3.
  platform::Permissions::RequestUserPermission(RewardCardSDK_Demo::kPermissions[1]);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(demo->permissionIndex(), 3);
}

}  // namespace
}  // namespace rcsdktest

namespace rcsdktest {
namespace {

// In the developer build the game itself opens and closes the panel with its key.
TEST(TestPanelKeyTest, TheDeveloperKeyOpensAndClosesThePanelInTheGame) {
  plonq::test::Harness h;
  h.Step(5);
  EXPECT_EQ(h.scene().Find(RewardCardSDK_Demo::kTemplate), nullptr);
  platform::Keyboard::PushKeyDown(RewardCardSDK_Demo::kToggleKey);
  h.Step(3);
  platform::GameObject* panel = h.scene().Find(RewardCardSDK_Demo::kTemplate);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<RewardCardSDK_Demo>(), nullptr);
  platform::Keyboard::PushKeyDown(RewardCardSDK_Demo::kToggleKey);
  h.Step(3);
  EXPECT_EQ(h.scene().Find(RewardCardSDK_Demo::kTemplate), nullptr);
  // Opening the panel turns logging on in statics that outlive the harness, so they are put back
  // for later tests.
  Quenbrook::Sdk::Base::LogSdk::showLog = false;
  Quenbrook::Sdk::Base::LogSdk::logIf.reset();
}

}  // namespace
}  // namespace rcsdktest
