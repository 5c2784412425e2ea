/*
 * Checks the ticker of cash-out lines: when it starts, how its batches are paced, and how times,
 * pauses, ids and amounts are drawn. The BarrageTest cases run the whole game and play the
 * server's part by writing the time fields of PropertyManager, then read the text objects under
 * the ticker's panel frame by frame. The BarrageDraws cases need no running game; they seed Random
 * and call the ticker's static functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "board/ZivuvurBarrageUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PropertyManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedEnv.h"

namespace Plonq::test {
namespace {

using PDM = PlayerDataManager;

// The real game with the server-day owner in its scene, as the app places it.
class BarrageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Scene::BuildScope build(h.scene());
    days = h.scene().CreateObject("PropertyManager")->AddComponent<PropertyManager>();
  }
  ZivuvurBarrageUI* Ticker() { return ZivuvurBarrageUI::ins; }
  // Only direct children of the panel that carry a Text count as lines; other children are
  // skipped.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (platform::Transform* child : Ticker()->barragePanel->transform().children())
      if (auto* t = child->gameObject().GetComponent<platform::Text>()) out.push_back(t->text());
    return out;
  }
  // The ticker waits for the flag, so the time text is written first.
  void ServerTimeArrives(const char* timeOfDay) {
    days->curTimeMilliseconds = timeOfDay;
    days->isGetServerTime = true;
  }

  // Declared before h because members are built in order: LC_ALL must be set before the game
  // starts for amounts to come out in the dollar form the patterns expect.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::Harness h;
  PropertyManager* days = nullptr;
};

TEST_F(BarrageTest, NoLineBeforeTheGateOpensOrBeforeTheServerTime) {
  ASSERT_NE(Ticker(), nullptr) << "the ticker is on the main screen";
  // Long enough to get past the loading screen, so the closed gate is the one condition still
  // missing once the server time arrives.
  h.RunFor(40);
  ASSERT_TRUE(M_SDK::LoadingScreenGone());
  ServerTimeArrives("12:00:00");
  h.RunFor(30);
  EXPECT_FALSE(Ticker()->started()) << "closed gate";
  EXPECT_TRUE(Lines().empty());

  // Withdrawn before the gate opens; otherwise the ticker could start on the time given above, and
  // the missing server time would not be tested.
  days->isGetServerTime = false;
  PDM::Money(10);  // the gate opens with money
  h.RunFor(30);
  EXPECT_FALSE(Ticker()->started()) << "no server time yet";
  EXPECT_TRUE(Lines().empty());

  ServerTimeArrives("12:00:00");
  h.RunFor(1);
  EXPECT_TRUE(Ticker()->started());
  h.RunFor(20);  // past a possible 15 s late start and the panel's opening
  // Times lie 1 to 10 s before 12:00:00, that is 11:59:50 to 11:59:59, hence the fixed "5" in the
  // seconds.
  const std::regex line(R"(ID: [1-9]\d\d\*\*\*\d{3} cashed out \$(200|300|500|1000)\.00 at 11:59:5\d)");
  bool seen = false;
  // Looks at every frame for up to 20 s, since a line is on screen only briefly, and stops at the
  // first frame that shows one.
  for (int i = 0; i < 60 * 20 && !seen; ++i) {
    h.Step(1);
    for (const std::string& l : Lines()) {
      EXPECT_TRUE(std::regex_match(l, line)) << l;
      seen = true;
    }
  }
  EXPECT_TRUE(seen) << "lines come once the gate, the loading screen and the server time allow";
}

TEST_F(BarrageTest, ABatchOfOneShowsOneLineAndPausesFourToTenSeconds) {
  ServerTimeArrives("08:30:00");
  PDM::Money(10);
  ZivuvurBarrageUI* ticker = Ticker();
  ASSERT_NE(ticker, nullptr);
  // One batch type with one line. The bounds in milliseconds give pauses of 3000 / 1000 + 1 = 4 up
  // to 10000 / 1000 = 10 whole seconds.
  ticker->randomConfigs = {{1, 3000, 10000}};
  // One line each batch: from one line's first frame to the next are the opening (1 s), the line
  // (3.5 s), the closing wait (0.5 s) and the pause (4 to 10 s).
  std::vector<double> starts;
  size_t shown = 0;
  double end = 0;
  for (int i = 0; i < 60 * 200 && starts.size() < 9; ++i) {
    h.Step(1);
    const std::vector<std::string> lines = Lines();
    EXPECT_LE(lines.size(), 2u) << "one line rises out while the next may rise in, no more";
    // A start is a rise in the number of lines, so an old line leaving the panel is not taken for
    // a new one.
    if (lines.size() > shown) starts.push_back(platform::Time::unscaledTime());
    shown = lines.size();
    end = platform::Time::unscaledTime();
  }
  ASSERT_GE(starts.size(), 6u) << "after " << end << " s";
  for (size_t i = 1; i < starts.size(); ++i) {
    const double gap = starts[i] - starts[i - 1];
    // Each of the five waits ends on the first frame past its time.
    EXPECT_GE(gap, 9 - 1e-6) << i;
    // The waits add up to 1 + 3.5 + 0.5 = 5 s plus the pause, so 9 to 15 s. Five waits may each
    // overrun by a frame; six frames are allowed.
    EXPECT_LE(gap, 15 + 6.0 / 60) << i;
  }
  EXPECT_GE(ticker->batchesRun(), 5);
}

TEST(BarrageDraws, TimesAreSortedAndOneToTenSecondsBeforeTheServerTime) {
  platform::Random::Seed(7);
  for (int round = 0; round < 200; ++round) {
    const auto times = ZivuvurBarrageUI::MakeTimes("14:05:30", 7);
    ASSERT_EQ(times.size(), 7u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // 14:05:30 is second 50730 of the day, so times must fall between 50720 and 50729.
    const double server = 14 * 3600 + 5 * 60 + 30;
    for (double t : times) {
      EXPECT_GE(t, server - 10);
      EXPECT_LE(t, server - 1);
    }
  }
  // Just after midnight the lines read the day before's time.
  const auto early = ZivuvurBarrageUI::MakeTimes("00:00:02", 1);
  // A draw of 10 s gives 2 - 10 = -8, which has to read 23:59:52 and not a negative time. The
  // seconds are left out because they depend on the draw.
  EXPECT_EQ(ZivuvurBarrageUI::TimeOfDayText(early[0]).substr(0, 6), "23:59:");
}

TEST(BarrageDraws, PausesStayInsideTheirBoundsAndReachBoth) {
  platform::Random::Seed(11);
  const std::vector<RandomConfig> types = ZivuvurBarrageUI().randomConfigs;
  ASSERT_EQ(types.size(), 7u);
  for (size_t k = 0; k < types.size(); ++k) {
    EXPECT_EQ(types[k].count, static_cast<int>(k) + 1);
    std::set<int> seen;
    // With 2000 draws from a handful of whole seconds, both ends are all but certain to turn up,
    // so the checks below can ask for the exact bounds. The set is sorted, so its first and last
    // items are the extremes.
    for (int i = 0; i < 2000; ++i) seen.insert(ZivuvurBarrageUI::DrawPauseSeconds(types[k]));
    EXPECT_EQ(*seen.begin(), types[k].minMillisecond / 1000 + 1) << "type " << k;
    EXPECT_EQ(*seen.rbegin(), types[k].maxMillisecond / 1000) << "type " << k << ": never max/1000 + 1";
  }
}

TEST(BarrageDraws, AmountsAreTheFirstFourLadderAmounts) {
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  platform::Random::Seed(3);
  std::set<std::string> amounts;
  // 36000 s is 10:00:00. The groups capture the two visible parts of the id and the amount.
  const std::regex form(R"(ID: (\d{3})\*\*\*(\d{3}) cashed out (\$[\d.]+) at 10:00:00)");
  for (int i = 0; i < 400; ++i) {
    const std::string line = ZivuvurBarrageUI::MakeLine(36000);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, form)) << line;
    const int id = std::stoi(m[1]);
    EXPECT_GE(id, 100);
    EXPECT_LE(id, 999);
    amounts.insert(m[3]);
  }
  std::set<std::string> firstFour;
  for (size_t k = 0; k < 4; ++k)
    firstFour.insert(LocMoney::MoneyFormatWithLogo(NewTiXianManager::TIXIAN_MONEY_NUMS[k]));
  // Comparing whole sets catches both an amount outside the four and one that is never drawn.
  EXPECT_EQ(amounts, firstFour) << "in the area's money form";
}

}  // namespace
}  // namespace Plonq::test
