#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "platform/engine/Random.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {
namespace {

struct Tally {
  int cells[4] = {0, 0, 0, 0};
  int64_t totals[4] = {0, 0, 0, 0};
};

Tally Count(const std::map<int, ScrapingReward>& dic) {
  Tally t;
  for (const auto& [pos, r] : dic) {
    ++t.cells[static_cast<int>(r.type)];
    t.totals[static_cast<int>(r.type)] += r.count;
  }
  return t;
}

// Every deal over many seeds: nine positions, two to six money cells, at most two empty ones, no
// negative share, and each kind's shares summing to a total inside its range.
TEST(ScratchDeal, EveryDealKeepsItsInvariantsOverManySeeds) {
  const plonq::test::LogCapture quiet{plonq::test::LogCapture::Level::Warning};
  const ScrapingCardSystem::DealRanges ranges;
  std::set<int> moneyCounts, coinCounts;
  int starvedCoins = 0, starvedBalls = 0;
  for (uint64_t seed = 1; seed <= 4000; ++seed) {
    platform::Random::Seed(seed);
    const auto dic = ScrapingCardSystem::Deal(ranges);
    ASSERT_EQ(dic.size(), 9u) << "seed " << seed;
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(dic.count(i)) << "seed " << seed << " position " << i;
    const Tally t = Count(dic);
    const int m = t.cells[0], c = t.cells[1], b = t.cells[2], e = t.cells[3];
    moneyCounts.insert(m);
    coinCounts.insert(c);
    ASSERT_GE(m, 2);
    ASSERT_LE(m, 6);
    ASSERT_LE(c, 8 - m);
    ASSERT_LE(e, 2);
    ASSERT_EQ(m + c + b + e, 9);
    for (const auto& [pos, r] : dic) {
      ASSERT_GE(r.count, 0) << "seed " << seed;
      if (r.type == RewardType::Empty) {
        ASSERT_EQ(r.count, 0);
      }
    }
    const auto& money = m <= 4 ? ranges.money2To4 : ranges.money5To6;
    ASSERT_GE(t.totals[0], money[0]) << "seed " << seed;
    ASSERT_LE(t.totals[0], money[1]) << "seed " << seed;
    if (c == 0) {
      ASSERT_EQ(t.totals[1], 0);
    }
    if (c >= 1 && c <= 3) {
      ASSERT_GE(t.totals[1], ranges.goid1To3[0]);
      ASSERT_LE(t.totals[1], ranges.goid1To3[1]);
    }
    if (c >= 4) {
      ASSERT_GE(t.totals[1], ranges.goid4To7[0]);
      ASSERT_LT(t.totals[1], ranges.goid4To7[1]) << "the upper end is left out";
    }
    if (b > 0) {
      ASSERT_GE(t.totals[2], 5);
      ASSERT_LE(t.totals[2], 19);
    }
    // The cases where the written reserve is more than the total.
    if (c > 0 && 600LL * c > t.totals[1]) ++starvedCoins;
    if (b > 0 && b > t.totals[2]) ++starvedBalls;
  }
  EXPECT_EQ(moneyCounts, (std::set<int>{2, 3, 4, 5, 6}));
  EXPECT_TRUE(coinCounts.count(0) && coinCounts.count(6)) << "no coins and six coin cells both occur";
  EXPECT_GT(starvedCoins, 0) << "the seeds reach the coin case the reserve cannot cover";
  EXPECT_GT(starvedBalls, 0) << "the seeds reach the ball case the reserve cannot cover";
}

TEST(ScratchDeal, SharesFollowTheWrittenRuleWhereItFitsAndNeverGoNegativeWhereItDoesNot) {
  struct Case {
    const char* name;
    int32_t total;
    int cells;
    int32_t floor, perCell;
  };
  const Case cases[] = {
      {"three money cells of 12000", 12000, 3, 0, 500},
      {"three coin cells sharing 1000", 1000, 3, 600, 600},
      {"seven coin cells sharing 1800", 1800, 7, 600, 600},
      {"seven ball cells sharing 5", 5, 7, 1, 1},
      {"one ball cell", 9, 1, 1, 1},
      {"nothing to share", 0, 4, 600, 600},
  };
  for (const Case& k : cases) {
    for (uint64_t seed = 1; seed <= 500; ++seed) {
      platform::Random::Seed(seed);
      int32_t left = -1, index = -1;
      const std::vector<int32_t> shares =
          ScrapingCardSystem::Share(k.total, k.cells, k.floor, k.perCell, left, index);
      ASSERT_EQ(static_cast<int>(shares.size()), k.cells) << k.name;
      int64_t sum = 0;
      for (int32_t s : shares) {
        ASSERT_GE(s, 0) << k.name << " seed " << seed;
        sum += s;
      }
      ASSERT_EQ(sum, k.total) << k.name << " seed " << seed;
      EXPECT_EQ(left, 0);
      // As written wherever the kind's whole reserve fits in what is left: floor + a draw up to
      // what is left minus that reserve, so what stays is at least the reserve minus the floor.
      int32_t rest = k.total;
      for (int i = 0; i + 1 < k.cells; ++i) {
        if (k.perCell * k.cells <= rest) {
          ASSERT_GE(shares[i], k.floor) << k.name;
          ASSERT_LE(shares[i], k.floor + rest - k.perCell * k.cells) << k.name << " cell " << i;
        }
        rest -= shares[i];
      }
      if (k.perCell * k.cells <= k.total) {
        ASSERT_GE(shares.back(), k.perCell * k.cells - k.floor) << k.name;
      }
    }
  }
  // The three money cells of 12000: the last always holds at least 1500.
  for (uint64_t seed = 1; seed <= 500; ++seed) {
    platform::Random::Seed(seed);
    int32_t left = 0, index = 0;
    const auto shares = ScrapingCardSystem::Share(12000, 3, 0, 500, left, index);
    ASSERT_GE(shares[2], 1500);
    ASSERT_LE(shares[0], 12000 - 1500);
  }
}

}  // namespace
}  // namespace Plonq::test
