#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "board/SlotsProp.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Plonq {
namespace {
using nlohmann::json;

class HoleTablesTest : public ::testing::Test {
 protected:
  HoleTablesTest() {
    platform::Application::Configure({"com.plonq.test", "1.0.0", "Plonq Test", dir.path().string(),
                                      dir.path().string(), PLONQ_ASSETS_DIR});
  }
  plonq::test::TempDir dir{"holetables"};
  plonq::test::LogCapture log{plonq::test::LogCapture::Level::Warning};
};

// The shipped tables: the hole table is one band past every balance; each band of either table has
// a row the repetition rule always takes (an amount type of positive weight), so no draw can run dry;
// the special table's keys fit 32 bits and come out in ascending order.
TEST_F(HoleTablesTest, ShippedTablesHoldTheirInvariants) {
  auto asset = Corlane::Res::BuiltinAssets::Load("Vanta/Cfgs/SlotsCfg");
  ASSERT_TRUE(asset);
  const SlotsPropTable holes = LoadSlotsPropConfig();
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0].key, "10000000000");
  EXPECT_EQ(holes[0].threshold, 10000000000LL);
  EXPECT_GT(holes[0].threshold, std::numeric_limits<int32_t>::max());
  // No row was dropped as unreadable.
  EXPECT_EQ(holes[0].props.size(), asset->json["_entryList"].size());
  bool hasSafeRow = false, hasSpecial = false;
  for (const SlotsProp& p : holes[0].props) {
    EXPECT_GE(p.probability, 0) << SlotsTypeName(p.type);
    if (IsRepeatableSlotsType(p.type) && p.probability > 0) hasSafeRow = true;
    if (p.type == SlotsType::Special && p.probability > 0) hasSpecial = true;
    if (p.type == SlotsType::ReplaceObstacleToMoney) {
      EXPECT_GT(p.addQty, 0);
    }
  }
  EXPECT_TRUE(hasSafeRow);
  EXPECT_TRUE(hasSpecial) << "the special table would never be reached";

  const SlotsPropTable special = LoadSlotsPropSpecialConfig();
  ASSERT_FALSE(special.empty());
  for (size_t i = 0; i < special.size(); ++i) {
    EXPECT_FALSE(special[i].props.empty()) << special[i].key;
    EXPECT_LE(special[i].threshold, std::numeric_limits<int32_t>::max());
    if (i > 0) {
      EXPECT_LT(special[i - 1].threshold, special[i].threshold);
    }
    for (const SlotsProp& p : special[i].props) {
      EXPECT_NE(p.type, SlotsType::Special);
      // A special generator would be shown without the generator checks.
      EXPECT_FALSE(IsGeneratorSlotsType(p.type)) << special[i].key;
    }
  }
  // The last band takes every balance a player can reach.
  EXPECT_EQ(special.back().threshold, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(HoleTablesTest, SpecialKeysAreOrderedByValueNotText) {
  const json j = json::parse(R"({
    "15000": [{"type": "AddBall", "addQty": 1, "probability": 1}],
    "900":   [{"type": 5, "addQty": 7, "probability": 1}],
    "-20":   [{"type": "AllEmptyToCoin"}]
  })");
  const SlotsPropTable t = ParseSlotsPropSpecialConfig(j);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].threshold, -20);
  EXPECT_EQ(t[1].threshold, 900);
  EXPECT_EQ(t[2].threshold, 15000);
  // The type is read as its number or as its member name.
  EXPECT_EQ(t[1].props[0], (SlotsProp{SlotsType::ReplaceObstacleToMoney, 7, 1}));
  EXPECT_EQ(t[2].props[0].type, SlotsType::AddBall);
  EXPECT_EQ(t[0].props[0].addQty, 0);
}

TEST_F(HoleTablesTest, BadSpecialKeysAndRecordsAreSkippedWithALog) {
  struct Case {
    const char* text;
    size_t bands;
    size_t records;  // in the first band that survives
  };
  const Case cases[] = {
      {R"({"2147483648": [{"type": 1}], "5": [{"type": 1}]})", 1, 1},     // beyond 32 bits
      {R"({"abc": [{"type": 1}], "5": [{"type": 1}]})", 1, 1},            // no number
      {R"({"5x": [{"type": 1}], "5": [{"type": 1}]})", 1, 1},             // trailing text
      {R"({"5": {"type": 1}})", 0, 0},                                    // no list
      {R"({"5": [{"type": 99}, {"type": "Nope"}, {"type": 1}]})", 1, 1},  // unknown types
      {R"({"5": [{"type": "Special"}, {"type": 6}]})", 1, 1},             // Special in place of Special
      {R"({"5": [{"type": 1, "addQty": 3000000000}, {"type": 1, "addQty": 2.5}, 3]})", 1, 0},
      {R"([1, 2])", 0, 0},  // not an object
  };
  for (const Case& c : cases) {
    log.Clear();
    const SlotsPropTable t = ParseSlotsPropSpecialConfig(json::parse(c.text));
    ASSERT_EQ(t.size(), c.bands) << c.text;
    if (c.bands) {
      EXPECT_EQ(t[0].props.size(), c.records) << c.text;
    }
    EXPECT_FALSE(log.lines().empty()) << c.text;
  }
}

TEST_F(HoleTablesTest, BandChoiceTakesTheFirstKeyAtOrAboveTheBalance) {
  const SlotsPropTable t = {{"100", 100, {{SlotsType::AddCoin, 0, 1}}},
                            {"500", 500, {{SlotsType::AddBall, 0, 1}}},
                            {"9000", 9000, {{SlotsType::AddMoney, 0, 1}}}};
  struct Case {
    int64_t money;
    int64_t threshold;
    bool logged;
  };
  const Case cases[] = {{-5, 100, false},    {0, 100, false},    {100, 100, false},
                        {101, 500, false},   {500, 500, false},  {8999, 9000, false},
                        {9000, 9000, false}, {9001, 9000, true}, {10000000000LL, 9000, true}};
  for (const Case& c : cases) {
    log.Clear();
    const SlotsPropBand* b = ChooseSlotsPropBand(t, c.money, "test table");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->threshold, c.threshold) << c.money;
    EXPECT_EQ(!log.lines().empty(), c.logged) << c.money;
  }
  EXPECT_EQ(ChooseSlotsPropBand({}, 0, "empty"), nullptr);
}

TEST_F(HoleTablesTest, ThresholdKeysAreReadAtTheWidthTheyNeed) {
  constexpr int64_t i32max = std::numeric_limits<int32_t>::max(),
                    i32min = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(ParseSlotsThreshold("10000000000", INT64_MIN, INT64_MAX), 10000000000LL);
  EXPECT_EQ(ParseSlotsThreshold("10000000000", i32min, i32max), std::nullopt);
  EXPECT_EQ(ParseSlotsThreshold("2147483647", i32min, i32max), i32max);
  EXPECT_EQ(ParseSlotsThreshold("-2147483648", i32min, i32max), i32min);
  EXPECT_EQ(ParseSlotsThreshold("", i32min, i32max), std::nullopt);
  EXPECT_EQ(ParseSlotsThreshold(" 5", i32min, i32max), std::nullopt);
  EXPECT_EQ(ParseSlotsThreshold("99999999999999999999", INT64_MIN, INT64_MAX), std::nullopt);
}

// Names are what the special table and the analytics use: each member's own name, both ways.
TEST_F(HoleTablesTest, TypeNamesMatchTheMembers) {
  const std::pair<SlotsType, const char*> spots[] = {
      {SlotsType::StartMachineSlots, "StartMachineSlots"},
      {SlotsType::ReplaceObstacleToMoney, "ReplaceObstacleToMoney"},
      {SlotsType::GenerateBoom, "GenerateBoom"},
      {SlotsType::Special, "Special"},
      {SlotsType::Moneybar, "Moneybar"},
      {SlotsType::MoneyBuff, "MoneyBuff"}};
  for (const auto& [type, name] : spots) EXPECT_EQ(SlotsTypeName(type), name);
  for (int i = 0; i < kSlotsTypeCount; ++i)
    EXPECT_EQ(SlotsTypeFromName(SlotsTypeName(static_cast<SlotsType>(i))), static_cast<SlotsType>(i)) << i;
  EXPECT_EQ(SlotsTypeFromName("addcoin"), std::nullopt);
  EXPECT_EQ(SlotsTypeName(static_cast<SlotsType>(42)), "42");
}

}  // namespace
}  // namespace Plonq
