/*
 * Exercises the configuration tables that Vanta::GetCfg serves: caching, language overlays,
 * refusal of bad assets, lookup by key and by index, and the content of the shipped tables. The
 * first fixture writes small JSON assets and settings into a temporary world before Vanta is
 * initialized, while the derived one uses the shipped assets instead. Many expectations are read
 * from captured log lines, so where a LogCapture is created decides which messages a test counts.
 * Tables are requested only after initialization, and TearDown shuts Vanta down so that no cached
 * table reaches the next test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/DialogCfg.h"
#include "framework/game_cfg/FriteCfg.h"
#include "framework/game_cfg/ReWardCfg.h"
#include "framework/game_cfg/SlotCfg.h"
#include "framework/game_cfg/SlotsCfg.h"
#include "platform/engine/Engine.h"
#include "tests/support/LogCapture.h"

namespace {
using Corlane::Vanta;
using Corlane::Cfg::SystemLanguage;
using plonq::test::LogCapture;
using Level = platform::Log::Level;
using namespace Game::Cfg;

// Builds a DialogCfg asset with one row per level, where row l has count l and num 10 + l, so
// level 3 gets count 3 and num 13. A nonzero duplicate replaces the level of the last row only:
// DialogRows(4, 2) yields levels 1, 2, 3, 2. Zero means no duplicate.
std::string DialogRows(int levels, int duplicate = 0) {
  std::string rows;
  for (int l = 1; l <= levels; ++l) {
    // The comma goes before each row but the first, since JSON allows none after the last.
    if (!rows.empty()) rows += ",";
    const int level = duplicate && l == levels ? duplicate : l;
    rows += "{\"_mLevel\":" + std::to_string(level) + ",\"_mCount\":" + std::to_string(l) +
            ",\"_mNum\":" + std::to_string(10 + l) + "}";
  }
  return R"({"class": "Game.Cfg.DialogCfg", "KeyFieldName": "mLevel", "_entryList": [)" + rows + "]}";
}

// Holds the temporary world and the engine for one test. Members are destroyed in reverse order,
// so the engine goes before the world, and TearDown has shut Vanta down before either.
class Tables : public ::testing::Test {
 protected:
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", R"(["Corlane.Cfg.CfgManager"])");
    world.WriteCfgSettings();
    // No DialogCfg_English asset goes with it, which is why a plain load logs one overlay warning
    // that the tests below count.
    world.WriteAsset("Vanta/Cfgs/DialogCfg.json", DialogRows(10));
    world.WriteAsset(
        "Vanta/Cfgs/SlotsCfg.json",
        R"({"class": "Game.Cfg.SlotsCfg", "_entryList": [{"_mType": 1, "_mAddQty": 0, "_mProbability": 2.5}]})");
  }
  void TearDown() override { Vanta::Shutdown(); }
  // Kept apart from SetUp so that a test can change assets or settings before Initialize. It has
  // to return void because ASSERT_NE returns from the function it stands in.
  void Start() {
    Vanta::Initialize();
    ASSERT_NE(Vanta::CfgMgr(), nullptr);
  }

  fwtest::TempWorld world;
  platform::Engine engine;
};

TEST_F(Tables, LoadsOnceAndWarnsAboutTheOverlayOnce) {
  Start();
  LogCapture log;
  auto first = Vanta::GetCfg<DialogCfg>();
  auto second = Vanta::GetCfg<DialogCfg>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(log.Count(Level::Warning, "Load LocalCfg Asset Error DialogCfg_English"), 1);
  // The overlay warning is the only line, so the second request came from the cache without a
  // word.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(first->GetEntryCount(), 10);
  // Indexes start at 0, so index 2 is the row of level 3, whose count is 3.
  EXPECT_EQ(first->GetEntryByIndex(2)->mCount(), 3);
}

TEST_F(Tables, AMissingTableIsReportedOnEveryRequest) {
  Start();
  LogCapture log;
  EXPECT_EQ(Vanta::GetCfg<FriteCfg>(), nullptr);
  EXPECT_EQ(Vanta::GetCfg<FriteCfg>(), nullptr);
  // A failed load is not remembered: the second request looks again and logs again. That is also
  // why the asset written next is found without a ClearAll.
  EXPECT_EQ(log.Count(Level::Error, "No Language Cfg Asset of Game.Cfg.FriteCfg"), 2);
  // It loads as soon as the asset is there.
  world.WriteAsset("Vanta/Cfgs/FriteCfg.json",
                   R"({"class": "Game.Cfg.FriteCfg", "_entryList": [{"_mId": 3}]})");
  auto frite = Vanta::GetCfg<FriteCfg>();
  ASSERT_NE(frite, nullptr);
  EXPECT_EQ(frite->GetEntryByIndex(0)->mId(), 3);
  EXPECT_EQ(frite->GetEntryByIndex(0)->mProbability(), 0);  // a column the row leaves out keeps its default
}

TEST_F(Tables, ClearAllLoadsAgain) {
  Start();
  auto first = Vanta::GetCfg<DialogCfg>();
  // Starts after the first load, so the single warning counted below belongs to the reload.
  LogCapture log;
  Vanta::ClearAll();
  auto again = Vanta::GetCfg<DialogCfg>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(log.Count("Load LocalCfg Asset Error DialogCfg_English"), 1);
}

TEST_F(Tables, ALanguageChangeReappliesEveryCachedTable) {
  Start();
  // Both tables are loaded before the capture starts, which keeps their English warnings out of
  // the comparison below.
  Vanta::GetCfg<DialogCfg>();
  Vanta::GetCfg<SlotsCfg>();
  LogCapture log;
  Vanta::Language()->SetValue(SystemLanguage::Tagalog);
  // No GetCfg call comes in between, so the change of language itself makes the cached tables look
  // for their overlays. Comparing whole vectors also fixes the order, DialogCfg before SlotsCfg.
  EXPECT_EQ(log.Matching("Load LocalCfg Asset Error"),
            (std::vector<std::string>{"Load LocalCfg Asset Error DialogCfg_Tagalog",
                                      "Load LocalCfg Asset Error SlotsCfg_Tagalog"}));
  // The same value again changes nothing.
  log.Clear();
  Vanta::Language()->SetValue(SystemLanguage::Tagalog);
  EXPECT_TRUE(log.lines().empty());
  // A table loaded now takes the current language.
  world.WriteAsset("Vanta/Cfgs/FriteCfg.json", R"({"class": "Game.Cfg.FriteCfg", "_entryList": []})");
  Vanta::GetCfg<FriteCfg>();
  EXPECT_EQ(log.Count("FriteCfg_Tagalog"), 1);
}

TEST_F(Tables, AnOverlayAssetCannotBeTakenByTheseTables) {
  world.WriteAsset("Vanta/Cfgs/DialogCfg_English.json", R"({"class": "Game.Cfg.DialogCfgLocalBase"})");
  Start();
  LogCapture log;
  auto table = Vanta::GetCfg<DialogCfg>();
  ASSERT_NE(table, nullptr);
  // The overlay is found but holds another class, so an error is logged and the base table is
  // still served.
  EXPECT_EQ(log.Count(Level::Error, "DialogCfg_English is not an overlay of DialogCfg"), 1);
  // Level 1 keeps its base value, 10 + 1 = 11.
  EXPECT_EQ(table->GetEntryByKey(1)->mNum(), 11);
}

// Assets that must not become tables: nothing is cached and every request says why.
TEST_F(Tables, UnusableAssetsAreRefused) {
  // One bad asset: `what` labels a failed expectation, `json` replaces DialogCfg.json and `log` is
  // the text each refusal must contain.
  struct Case {
    const char* what;
    std::string json;
    const char* log;
  };
  // Rows are numbered from 0 in the messages: the text value sits in the second row, which is
  // reported as row 1.
  const std::vector<Case> cases = {
      {"duplicate level", DialogRows(4, 2), "DialogCfg has level 2 twice"},
      {"another class", R"({"class": "Game.Cfg.SlotCfg", "_entryList": []})",
       "holds Game.Cfg.SlotCfg, not Game.Cfg.DialogCfg"},
      {"no class", R"({"_entryList": []})", "holds no class"},
      {"text in a number column",
       R"({"class": "Game.Cfg.DialogCfg", "_entryList": [{"_mLevel": 1}, {"_mLevel": "two"}]})",
       "row 1: member \"_mLevel\""},
      {"real in an integer column", R"({"class": "Game.Cfg.DialogCfg", "_entryList": [{"_mLevel": 1.5}]})",
       "expected a whole number"},
      {"not JSON", "{", "not valid JSON"},
  };
  // One start serves all cases. Rewriting the asset between them works because a refused table is
  // never cached, so each request reads the file anew.
  Start();
  for (const auto& c : cases) {
    world.WriteAsset("Vanta/Cfgs/DialogCfg.json", c.json);
    LogCapture log;
    EXPECT_EQ(Vanta::GetCfg<DialogCfg>(), nullptr) << c.what;
    EXPECT_EQ(Vanta::GetCfg<DialogCfg>(), nullptr) << c.what;
    EXPECT_EQ(log.Count(c.log), 2) << c.what;
    EXPECT_EQ(Vanta::CfgMgr()->cachedCount(), 0u) << c.what;
  }
}

TEST_F(Tables, DialogLevelsByKeyAndRowsByIndex) {
  Start();
  auto dialog = Vanta::GetCfg<DialogCfg>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetEntryByKey(10), nullptr);
  // Levels run from 1 to 10 in row order, so key 10 and the last row must be the very same object.
  EXPECT_EQ(dialog->GetEntryByKey(10), dialog->EntryList().back().get());
  EXPECT_EQ(dialog->GetEntryByKey(0), nullptr);
  EXPECT_EQ(dialog->GetEntryByKey(11), nullptr);
  // The key comes back as std::any, and any_cast throws if it holds anything but an int.
  EXPECT_EQ(std::any_cast<int>(dialog->GetEntryByKey(4)->GetKeyProtertyValue()), 4);

  LogCapture log;
  // With 10 rows the valid indexes are 0 to 9. The count itself and -1 both give null, with one
  // error each.
  EXPECT_EQ(dialog->GetEntryByIndex(dialog->GetEntryCount()), nullptr);
  EXPECT_EQ(dialog->GetEntryByIndex(-1), nullptr);
  EXPECT_EQ(log.CountLevel(Level::Error), 2);

  // A row of another table goes in as a null entry.
  dialog->AddEntry(std::make_shared<FriteCfgEntry>(1, 5));
  // The rejected row still takes a place, so the count goes from 10 to 11 and code that walks
  // EntryList can meet a null.
  EXPECT_EQ(dialog->GetEntryCount(), 11);
  EXPECT_EQ(dialog->EntryList().back(), nullptr);
  dialog->AddEntry(std::make_shared<DialogCfgEntry>(11, 1, 1));
  EXPECT_NE(dialog->EntryList().back(), nullptr);
}

TEST_F(Tables, WithoutTheResourceManagerNoTableLoads) {
  world.WriteVantaSettings("Nothing.Here", R"(["Corlane.Cfg.CfgManager"])");
  Vanta::Initialize();
  LogCapture log;
  EXPECT_EQ(Vanta::GetCfg<DialogCfg>(), nullptr);
  EXPECT_EQ(log.Count("the resource manager was not created"), 1);
}

// The shipped tables meet what their readers rely on.
class ShippedTables : public Tables {
 protected:
  // Replaces Tables::SetUp without calling it, so the small test assets are not written, and
  // starts Vanta here because these tests change nothing beforehand.
  void SetUp() override {
    world.UseShippedAssets();
    Start();
  }
};

TEST_F(ShippedTables, EveryTableLoadsWithItsOverlayWarningOnly) {
  LogCapture log;
  EXPECT_NE(Vanta::GetCfg<DialogCfg>(), nullptr);
  EXPECT_NE(Vanta::GetCfg<FriteCfg>(), nullptr);
  EXPECT_NE(Vanta::GetCfg<ReWardCfg>(), nullptr);
  EXPECT_NE(Vanta::GetCfg<SlotCfg>(), nullptr);
  EXPECT_NE(Vanta::GetCfg<SlotsCfg>(), nullptr);
  EXPECT_EQ(log.Matching("Load LocalCfg Asset Error"),
            (std::vector<std::string>{
                "Load LocalCfg Asset Error DialogCfg_English", "Load LocalCfg Asset Error FriteCfg_English",
                "Load LocalCfg Asset Error ReWardCfg_English", "Load LocalCfg Asset Error SlotCfg_English",
                "Load LocalCfg Asset Error SlotsCfg_English"}));
  // Five tables, five overlay warnings: any further message from loading shipped data fails here.
  EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(ShippedTables, DialogHasEveryLevelOnceWithAPositiveCount) {
  auto dialog = Vanta::GetCfg<DialogCfg>();
  ASSERT_NE(dialog, nullptr);
  // Ten rows, together with ten levels found below, leave no room for a repeated or stray level.
  EXPECT_EQ(dialog->GetEntryCount(), 10);
  for (int level = 1; level <= 10; ++level) {
    const auto* row = dialog->GetEntryByKey(level);
    ASSERT_NE(row, nullptr) << level;
    EXPECT_GE(row->mCount(), 1) << level;
    EXPECT_GE(row->mNum(), 1) << level;
  }
  // Higher levels never pay less per claim.
  for (int level = 2; level <= 10; ++level)
    EXPECT_GE(dialog->GetEntryByKey(level)->mNum(), dialog->GetEntryByKey(level - 1)->mNum());
}

TEST_F(ShippedTables, FruitsHaveDistinctIdsAndDrawableWeights) {
  auto frite = Vanta::GetCfg<FriteCfg>();
  ASSERT_NE(frite, nullptr);
  // One fruit is set to weight 0 per player, so at least two rows must carry weight.
  ASSERT_GE(frite->GetEntryCount(), 2);
  std::set<int> ids;
  for (const auto& row : frite->EntryList()) {
    // insert().second is false when the id is already in the set, which exposes a duplicate.
    EXPECT_TRUE(ids.insert(row->mId()).second) << row->mId();
    // With each weight above zero and two rows or more, zeroing any one fruit still leaves
    // something to draw.
    EXPECT_GT(row->mProbability(), 0) << row->mId();
  }
}

TEST_F(ShippedTables, RewardListRowsAreFilled) {
  auto reward = Vanta::GetCfg<ReWardCfg>();
  ASSERT_NE(reward, nullptr);
  EXPECT_GE(reward->GetEntryCount(), 8);
  std::set<int> icons;
  for (const auto& row : reward->EntryList()) {
    EXPECT_TRUE(icons.insert(row->mid()).second);
    EXPECT_FALSE(row->mContent().empty());
    EXPECT_FALSE(row->mProbability().empty());
  }
}

TEST_F(ShippedTables, SlotMachineOutcomesCanAlwaysBeDrawn) {
  auto slot = Vanta::GetCfg<SlotCfg>();
  ASSERT_NE(slot, nullptr);
  const int kNull = 0, kInPowerBall = 3, kLastType = 15;
  bool hasNull = false, forcedWin = false, adWin = false;
  // The back-references demand the same number three times: 7-7-7 matches and 7-7-8 does not.
  // regex_match must cover the whole text.
  const std::regex threeOfAKind(R"((\d+)-\1-\1)");
  for (const auto& row : slot->EntryList()) {
    EXPECT_GE(row->mType(), 0);
    EXPECT_LE(row->mType(), kLastType);
    EXPECT_GE(row->mProbability(), 0);
    EXPECT_GE(row->mAdProbability(), 0);
    if (row->mType() == kNull) {
      hasNull = true;
      EXPECT_TRUE(row->mImg().empty());  // a losing line
      continue;
    }
    if (row->mType() == kInPowerBall) {
      // ADD_FAILURE records the failure and lets the loop go on, so the remaining rows are checked
      // too.
      ADD_FAILURE() << "InPowerBall is never an outcome";
      continue;
    }
    EXPECT_TRUE(std::regex_match(row->mImg(), threeOfAKind)) << row->mImg();
    // The flags gather over all winning rows, so a row may have weight 0 in either column as long
    // as some row is positive in each.
    forcedWin |= row->mProbability() > 0;
    adWin |= row->mAdProbability() > 0;
  }
  EXPECT_TRUE(hasNull);    // the coin rule turns a light-coin win into the Null row
  EXPECT_TRUE(forcedWin);  // a forced win draws among winning rows of positive weight
  EXPECT_TRUE(adWin);
}

TEST_F(ShippedTables, HoleRewardsAlwaysHaveARepeatableRow) {
  auto slots = Vanta::GetCfg<SlotsCfg>();
  ASSERT_NE(slots, nullptr);
  const std::set<int> repeatable{1, 2, 6};  // coins, money, balls
  // Sums the weights in one pass. With 6 of 10 on repeatable types the share is 0.6 and passes,
  // while exactly 0.5 fails because the comparison is strict.
  double repeatableWeight = 0, total = 0;
  for (const auto& row : slots->EntryList()) {
    EXPECT_GE(row->mType(), 0);
    EXPECT_LE(row->mType(), 17);
    EXPECT_GE(row->mProbability(), 0);
    total += row->mProbability();
    if (repeatable.count(row->mType())) repeatableWeight += row->mProbability();
    if (row->mType() == 5) {
      EXPECT_GT(row->mAddQty(), 0);  // cells turned to money
    }
  }
  EXPECT_GT(repeatableWeight, 0);
  EXPECT_GT(repeatableWeight / total, 0.5);  // most catches pay plain currency
}

}  // namespace
