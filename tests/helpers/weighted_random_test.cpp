/*
 * Tests weighted draws, shuffles, item moves, lookup and short number texts from the math helpers.
 * Tests of exact draw boundaries put a fixed value in place of the random unit draw through
 * FixedDraw, while the others seed platform::Random and check properties that must hold for that
 * seed or for many seeds. Both the draw hook and the generator are global, so a test must set what
 * it relies on and FixedDraw must clean up after itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helpers/math/ArrayExtension.h"
#include "helpers/math/ListUtils.h"
#include "helpers/math/M_List.h"
#include "helpers/math/M_Mathf.h"
#include "helpers/math/TrulTools.h"
#include "platform/engine/Random.h"

namespace {

using Zorvy::Helper::M_Mathf;
using Zorvy::Helper::WeightTable;

// Feeds GetRandNum a fixed draw for the length of a test.
class FixedDraw {
 public:
  explicit FixedDraw(double r) {
    // The hook captures this, so the object must stay at its address while installed. Later calls
    // to set take effect at once because the lambda reads r_ on each draw.
    M_Mathf::SetUnitDraw([this] { return r_; });
    r_ = r;
  }
  // Removes the hook before r_ goes away and gives the seeded tests below their real draws back.
  ~FixedDraw() { M_Mathf::SetUnitDraw(nullptr); }
  void set(double r) { r_ = r; }

 private:
  double r_ = 0;
};

// The weights sum to 4. A draw of 0.2499999 gives 0.9999996, still below 1, so A wins; 0.25 gives
// exactly 1, so B does.
TEST(WeightedDrawTest, BoundaryBetweenTwoChoicesIsStrict) {
  const WeightTable<std::string> table{{"A", 1}, {"B", 3}};
  struct Case {
    double r;
    const char* expected;
  };
  // sum * r must be strictly below A's running total (1) for A to win.
  for (Case c : {Case{0.0, "A"}, Case{0.2499999, "A"}, Case{0.25, "B"}, Case{0.9999999, "B"}}) {
    FixedDraw draw(c.r);
    EXPECT_EQ(M_Mathf::GetRandNum(table), c.expected) << "r=" << c.r;
  }
}

TEST(WeightedDrawTest, ZeroWeightsNeverWinAndAllZeroGivesTheLast) {
  FixedDraw draw(0);
  for (double r : {0.0, 0.5, 0.9999999}) {
    draw.set(r);
    // With r = 0 the product is 0, which is not strictly below A's total of 0, so A is passed over
    // and B wins.
    EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<char>{{'A', 0}, {'B', 5}, {'C', 0}}), 'B') << r;
    // The sum is 0, so no running total is ever strictly above the product and the last entry is
    // the answer.
    EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<char>{{'A', 0}, {'B', 0}}), 'B') << r;
    // A zero-weight last choice is not the fallback while another weight is above 0.
    EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<char>{{'A', 2}, {'B', 0}}), 'A') << r;
  }
}

TEST(WeightedDrawTest, ProbabilityOverloadReportsTheWeightOfTheChoice) {
  FixedDraw draw(0.5);
  double p = -1;
  // 0.5 * 4 = 2 is not below 1 but is below 4, so choice 2 wins. p receives its raw weight 3, not
  // the share 0.75.
  EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<int>{{1, 1}, {2, 3}}, p), 2);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<int>{{7, 0}, {8, 0}}, p), 8);
  EXPECT_EQ(p, 0);
}

TEST(WeightedDrawTest, EmptyTableAnswersTheDefault) {
  // Starts at -1 so that the 0 below proves p was written even for an empty table.
  double p = -1;
  EXPECT_EQ(M_Mathf::GetRandNum(WeightTable<int>{}, p), 0);
  EXPECT_EQ(p, 0);
}

TEST(WeightedDrawTest, RealDrawsVaryWithinOneTickAndFollowTheWeights) {
  platform::Random::Seed(7);
  const WeightTable<int> table{{0, 1}, {1, 3}, {2, 0}};
  int counts[3] = {};
  for (int i = 0; i < 4000; ++i) ++counts[M_Mathf::GetRandNum(table)];
  EXPECT_EQ(counts[2], 0);
  // About a quarter for the first choice; a generator re-seeded per call would give all or none.
  EXPECT_GT(counts[0], 800);
  // The mean is 4000 / 4 = 1000 with a standard deviation of about 27, so the bounds of 200 either
  // way are wide.
  EXPECT_LT(counts[0], 1200);
}

// The draw must stay below 1: at exactly 1 the product would equal the sum, and no running total
// is strictly above that.
TEST(WeightedDrawTest, UnitDrawsStayBelowOne) {
  platform::Random::Seed(1);
  for (int i = 0; i < 10000; ++i) {
    double r = M_Mathf::NextUnit();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(ListRandomTest, SmallListsAndTheLastItemRule) {
  std::vector<int> empty;
  // The shuffle works in place and returns a reference to the very list it was given.
  EXPECT_EQ(&M_Mathf::ListRandom(empty), &empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{9};
  M_Mathf::ListRandom(one);
  EXPECT_EQ(one, std::vector<int>{9});

  // Many seeds are needed because an ordinary shuffle would leave the last item in place in half
  // the runs for two items and a fifth for five. Here it must never stay, which leaves {2, 1} as
  // the one possible result for two.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    platform::Random::Seed(seed);
    std::vector<int> two{1, 2};
    M_Mathf::ListRandom(two);
    ASSERT_EQ(two, (std::vector<int>{2, 1})) << seed;

    std::vector<int> five{1, 2, 3, 4, 5};
    Plonq::ListUtils::ListRandom(five);
    ASSERT_NE(five.back(), 5) << seed;
    std::vector<int> sorted = five;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5})) << seed;
  }
}

// This shuffle has no such rule for the last item. One seed out of 200 that leaves 4 at the end is
// enough, while the sorted comparison must hold for every seed.
TEST(ListRandomTest, MListShuffleKeepsTheItemsAndCanLeaveTheLastInPlace) {
  bool lastStayed = false;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    platform::Random::Seed(seed);
    std::vector<int> v{1, 2, 3, 4};
    Plonq::M_List::Shuffle(v);
    lastStayed |= v.back() == 4;
    std::sort(v.begin(), v.end());
    ASSERT_EQ(v, (std::vector<int>{1, 2, 3, 4}));
  }
  EXPECT_TRUE(lastStayed);
}

TEST(TrulToolsTest, ArrayMove) {
  struct Case {
    int from, to;
    std::string expected;
  };
  // The target index counts in the finished list: moving 0 to 2 takes out 'a', leaving "bcd", and
  // inserts it at 2 for "bcad". An index of -1 or 4, the size, changes nothing.
  for (const Case& c : {Case{3, 1, "adbc"}, Case{0, 2, "bcad"}, Case{1, 4, "abcd"}, Case{2, 2, "abcd"},
                        Case{-1, 0, "abcd"}, Case{0, 3, "bcda"}}) {
    std::vector<char> v{'a', 'b', 'c', 'd'};
    const std::vector<char> original = v;
    Trulk::Tools::TrulTools::ArrayMove(v, c.from, c.to);
    EXPECT_EQ(std::string(v.begin(), v.end()), c.expected) << c.from << "->" << c.to;

    std::vector<char> list = original;
    Trulk::Tools::TrulTools::ListMove(list, c.from, c.to);
    EXPECT_EQ(list, v);
  }
}

TEST(ArrayExtensionTest, Contains) {
  std::vector<std::string> v{"a", "b"};
  EXPECT_TRUE(Plonq::ArrayExtension::Contains(&v, std::string("b")));
  EXPECT_FALSE(Plonq::ArrayExtension::Contains(&v, std::string("c")));
  // A null array counts as containing nothing. The type is spelled out because it cannot be
  // deduced from nullptr.
  EXPECT_FALSE(Plonq::ArrayExtension::Contains<std::string>(nullptr, "a"));
}

TEST(FormatNumTest, DivisionsRoundingAndUnits) {
  const std::vector<std::string> three{"", "K", "M"};
  const std::vector<std::string> two{"", "K"};
  struct Case {
    double num;
    const std::vector<std::string>* units;
    const char* expected;
  };
  // The unit is chosen before rounding, so 999500 becomes 999.5 and then "1000K". Halves go to the
  // even number: 1.5 and 2.5 both give 2, 3.5 gives 4. Negative numbers are not divided, and -0.4
  // loses its sign when it rounds to 0.
  for (const Case& c :
       {Case{1234567, &three, "1M"}, Case{999, &three, "999"}, Case{999500, &three, "1000K"},
        Case{1500, &two, "2K"}, Case{2500, &two, "2K"}, Case{3500, &two, "4K"}, Case{5e9, &two, "5K"},
        Case{-1234567, &three, "-1234567"}, Case{0.4, &three, "0"}, Case{-0.4, &three, "0"}}) {
    EXPECT_EQ(M_Mathf::FormatNum(c.num, *c.units), c.expected) << c.num;
  }
  EXPECT_EQ(M_Mathf::FormatNum(1000, {}), "");
}

}  // namespace
