/*
 * Checks when the saved records reach their files and what a later load makes of them. The tests
 * load a record through Vanta, change it, and ask WriteCounter how often its file was replaced, so
 * a missing save and a needless one both show up. Take also clears the count, so tests call it to
 * discard earlier writes before the step they measure. Every LoadData here gives an object with
 * its own state and rewrites the file, so the object that saves last decides what the file holds.
 */
#include <gtest/gtest.h>

// Options are given by name; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "StoreFixture.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/FriteCfg.h"
#include "player_state/records/FriteData.h"
#include "player_state/records/GameData.h"
#include "player_state/records/NiuDanData.h"
#include "player_state/records/PingFenData.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/Harness.h"

namespace pstest {
namespace {
namespace fs = std::filesystem;
using Corlane::Vanta;
using namespace Plonq::Data;

// Counts the times a file of the saved-data folder is replaced (every save writes a temporary file
// and renames it over the record's file).
class WriteCounter {
 public:
  // The folder must exist before it can be watched, so it is created here if needed.
  explicit WriteCounter(const fs::path& folder) {
    fs::create_directories(folder);
    // Non-blocking mode lets Drain empty the queue and return; a blocking read would wait for the
    // next event.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Watching the temporary's side of each rename too keeps the kernel from merging the
    // record's identical events into one.
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~WriteCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Replacements of `name` since the last call.
  int Take(const std::string& name) {
    // Pending events are counted first, so the result covers all replacements up to this call.
    // Only the count of this name is cleared; those of other files wait for their own Take.
    Drain();
    const int n = counts_[name];
    counts_[name] = 0;
    return n;
  }

 private:
  void Drain() {
    // The buffer is read as inotify_event structures, so it needs their alignment.
    alignas(inotify_event) char buf[8192];
    for (;;) {
      const ssize_t len = ::read(fd_, buf, sizeof buf);
      // This ends the loop when the queue is empty, and also when the descriptor could not be
      // opened.
      if (len <= 0) return;
      for (char* p = buf; p < buf + len;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // Only the arriving side of a rename is counted, so one save counts once. An event with no
        // name has a len of 0 and is skipped.
        if (e->len && (e->mask & IN_MOVED_TO)) ++counts_[e->name];
        // The name follows the fixed part and its length varies, so the step to the next event
        // includes len.
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_ = -1;
  std::map<std::string, int> counts_;
};

class SavedRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    Plonq::PlayerStateHooks::Reset();
    harness = std::make_unique<plonq::test::Harness>(plonq::test::HarnessOptions{.composeScene = false});
    folder = fs::path(harness->dataDir()) / "GameSaveData";
    writes = std::make_unique<WriteCounter>(folder);
  }
  // Vanta shuts down while the harness still exists, and the harness goes last.
  void TearDown() override {
    Vanta::Shutdown();
    writes.reset();
    harness.reset();
  }
  // Writes the text directly, without a rename, as a file left by an earlier run. The Take
  // afterwards drops counts still pending for this name, so the test starts from zero.
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    writes->Take(name);
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<plonq::test::Harness> harness;
  fs::path folder;
  std::unique_ptr<WriteCounter> writes;
};

// Each mirror causes one save on every load. For GameData the first load gives 1 + 8 = 9
// replacements, and the second gives 8 because the file already exists.
TEST_F(SavedRecords, AFreshLoadWritesTheFileOncePerMirror) {
  struct Case {
    const char* file;
    std::function<void()> load;
    int mirrors;
  };
  const std::vector<Case> cases = {{"GameData", [] { Vanta::LoadData<GameData>(); }, 8},
                                   {"FriteData", [] { Vanta::LoadData<FriteData>(); }, 3},
                                   {"NiuDanData", [] { Vanta::LoadData<NiuDanData>(); }, 3},
                                   {"PingFenData", [] { Vanta::LoadData<PingFenData>(); }, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    c.load();
    // The loader first leaves an empty file in place of the missing one.
    EXPECT_EQ(writes->Take(c.file), 1 + c.mirrors);
    EXPECT_FALSE(ReadFile(c.file).empty());
    c.load();
    EXPECT_EQ(writes->Take(c.file), c.mirrors) << "a load always rewrites the file in the current form";
  }
}

TEST_F(SavedRecords, AFreshGameDataHoldsItsDefaultsAndTheLadderIsBuiltWithOneSave) {
  auto data = Vanta::LoadData<GameData>();
  writes->Take("GameData");
  EXPECT_TRUE(data->isFirst.Value());
  ASSERT_TRUE(data->myTiXianList.Value());
  EXPECT_TRUE(data->myTiXianList.Value()->empty());
  EXPECT_EQ(*data->daojuNum.Value(), (std::vector<int>{0, 0, 0, 0}));
  // As the cash-out manager builds its ladder.
  data->isFirst.SetValue(false);
  // The rows go straight into the shared list, which the record does not notice. The flag was
  // saved before they were added, so they stay out of the file until Save.
  for (int i = 0; i < 7; ++i) data->myTiXianList.Value()->push_back({.id = i, .money = 1000 * (i + 1)});
  EXPECT_EQ(writes->Take("GameData"), 1) << "only the flag was written";
  data->Save();
  EXPECT_EQ(writes->Take("GameData"), 1);

  auto again = Vanta::LoadData<GameData>();
  EXPECT_FALSE(again->isFirst.Value());
  ASSERT_EQ(again->myTiXianList.Value()->size(), 7u);
  EXPECT_EQ(again->myTiXianList.Value()->at(6).money, 7000);
  EXPECT_EQ(again->myTiXianList.Value()->at(6).level, 0);
}

// A setter compares the new value with the one held and saves only on a difference, so repeating
// the assignment of 2 costs no write.
TEST_F(SavedRecords, AnEqualAssignmentWritesNothingAndADifferentOneWritesAtOnce) {
  auto niuDan = Vanta::LoadData<NiuDanData>();
  writes->Take("NiuDanData");
  niuDan->NiuDanCount.SetValue(0);
  niuDan->Time.SetValue("");
  EXPECT_EQ(writes->Take("NiuDanData"), 0);
  niuDan->NiuDanCount.SetValue(2);
  EXPECT_EQ(writes->Take("NiuDanData"), 1);
  niuDan->NiuDanCount.SetValue(2);
  EXPECT_EQ(writes->Take("NiuDanData"), 0);
  EXPECT_EQ(Vanta::LoadData<NiuDanData>()->NiuDanCount.Value(), 2);

  auto game = Vanta::LoadData<GameData>();
  writes->Take("GameData");
  auto same = game->myTiXianList.Value();
  game->myTiXianList.SetValue(same);
  EXPECT_EQ(writes->Take("GameData"), 0) << "a list compares by identity";
  // The copy has the same contents but is another object, and that alone causes a save.
  game->myTiXianList.SetValue(std::make_shared<GameData::TixianList>(*same));
  EXPECT_EQ(writes->Take("GameData"), 1) << "a new list object is a change";
}

TEST_F(SavedRecords, EditsInsideListsAndArraysWaitForSave) {
  auto game = Vanta::LoadData<GameData>();
  game->myTiXianList.Value()->push_back({.id = 0});
  writes->Take("GameData");
  // Value hands out a pointer to the live list, so this edit passes no setter and nothing is
  // saved.
  game->myTiXianList.Value()->at(0).level = 2;
  (*game->daojuNum.Value())[2] += 1;
  EXPECT_EQ(writes->Take("GameData"), 0);
  EXPECT_EQ(Vanta::LoadData<GameData>()->myTiXianList.Value()->size(), 0u) << "nothing reached the file yet";
  // Loading again rewrote the file from that second object; the first one saves its own state now.
  writes->Take("GameData");
  // Save writes the object's whole state, so the row and the count that the second object lacked
  // replace what its load had written.
  game->Save();
  EXPECT_EQ(writes->Take("GameData"), 1);
  auto back = Vanta::LoadData<GameData>();
  ASSERT_EQ(back->myTiXianList.Value()->size(), 1u);
  EXPECT_EQ(back->myTiXianList.Value()->at(0).level, 2);
  EXPECT_EQ((*back->daojuNum.Value())[2], 1);
}

TEST_F(SavedRecords, AnOldFileWithoutANewerFieldLoadsWithItsDefault) {
  // The record is given as plain JSON, which a load accepts as well as the sealed form that saves
  // produce.
  WriteFile("GameData",
            R"({"_isFirst":false,"_moneyBarNum":12,"_sephoraNum":300,"_amazonNum":4,"_daojuNum":[1,2,3,4],)"
            R"("_slotNum":9,"_myTiXianList":[{"id":0,"level":1,"money":500,"time":1804636800,"videoCount":6,)"
            R"("goidBarNum":0,"typeid":2}]})");
  auto game = Vanta::LoadData<GameData>();
  EXPECT_EQ(game->BonusTimeNum.Value(), 0);
  EXPECT_FALSE(game->isFirst.Value());
  EXPECT_EQ(game->moneyBarNum.Value(), 12);
  EXPECT_EQ(game->sephoraNum.Value(), 300);
  EXPECT_EQ(game->amazonNum.Value(), 4);
  EXPECT_EQ(game->slotNum.Value(), 9);
  EXPECT_EQ(*game->daojuNum.Value(), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(game->myTiXianList.Value()->size(), 1u);
  const TixianItem& row = game->myTiXianList.Value()->at(0);
  EXPECT_EQ(row.level, 1);
  EXPECT_EQ(row.money, 500);
  EXPECT_EQ(row.time, 1804636800);
  EXPECT_EQ(row.videoCount, 6);
  // The key in the file is "typeid"; the member has a trailing underscore because typeid is a C++
  // keyword.
  EXPECT_EQ(row.typeid_, 2);
  // Eight replacements and not nine: the file was there, so no empty one had to be created first.
  EXPECT_EQ(writes->Take("GameData"), 8);
  EXPECT_NE(ReadFile("GameData").front(), '{') << "rewritten sealed";
  game->BonusTimeNum.SetValue(3);
  EXPECT_EQ(Vanta::LoadData<GameData>()->BonusTimeNum.Value(), 3);
  EXPECT_EQ(Vanta::LoadData<GameData>()->moneyBarNum.Value(), 12);
}

TEST_F(SavedRecords, AShortPropArrayFromAnEditedFileGetsItsMissingCounts) {
  WriteFile("GameData", R"({"_daojuNum":[5]})");
  auto game = Vanta::LoadData<GameData>();
  // The stored count stays in front and zeros fill the array up to its four places.
  EXPECT_EQ(*game->daojuNum.Value(), (std::vector<int>{5, 0, 0, 0}));
}

TEST_F(SavedRecords, AnUnreadableFileIsKeptAsideWhileTheDefaultsAreWritten) {
  WriteFile("PingFenData", "this is no saved record");
  auto rating = Vanta::LoadData<PingFenData>();
  EXPECT_EQ(rating->Time.Value(), "");
  EXPECT_FALSE(rating->IsStart.Value());
  // The original text must survive in exactly one copy, since the load replaces the file itself
  // with defaults.
  const auto copies = plonq::test::DamagedCopies(folder / "PingFenData");
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream bad(copies[0]);
  std::stringstream s;
  s << bad.rdbuf();
  EXPECT_EQ(s.str(), "this is no saved record");
  rating->IsStart.SetValue(true);
  EXPECT_TRUE(Vanta::LoadData<PingFenData>()->IsStart.Value());
  // The file is readable by now, so a further load adds no second copy.
  EXPECT_EQ(plonq::test::DamagedCopies(folder / "PingFenData"), copies);
}

TEST_F(SavedRecords, TheFruitListIsBuiltOnceWithOneFruitThatCanNeverBeDrawn) {
  Vanta::Initialize();
  auto cfg = Vanta::GetCfg<Game::Cfg::FriteCfg>();
  ASSERT_TRUE(cfg);
  const auto& rows = cfg->EntryList();
  // With a single row, the fruit that cannot be drawn would be the only one.
  ASSERT_GT(rows.size(), 1u);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    platform::Random::Seed(seed);
    // Without the file each seed starts with an unbuilt list; otherwise the list from the previous
    // seed would be loaded and nothing built.
    fs::remove(folder / "FriteData");
    auto fruits = Vanta::LoadData<FriteData>();
    writes->Take("FriteData");
    fruits->GetFriteItemList();
    EXPECT_EQ(writes->Take("FriteData"), 2) << "the flag's save, then one more";
    // The flag now marks the list as built, so a second call changes and saves nothing.
    fruits->GetFriteItemList();
    EXPECT_EQ(writes->Take("FriteData"), 0);
    const auto& list = *fruits->FriteItemList.Value();
    ASSERT_EQ(list.size(), rows.size());
    int zero = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Id, rows[i]->mId());
      EXPECT_EQ(list[i].Num, 0);
      // A fruit either keeps the chance from its config row or has it set to 0. The zeros are
      // counted because which fruit gets one may differ by seed.
      if (list[i].Probability == 0) {
        ++zero;
      } else {
        EXPECT_EQ(list[i].Probability, rows[i]->mProbability());
      }
    }
    EXPECT_EQ(zero, 1);
    auto loaded = Vanta::LoadData<FriteData>();
    // This flag is true once the list has been built, the opposite sense of isFirst in GameData,
    // which starts true and is set to false.
    EXPECT_TRUE(loaded->IsFirst.Value());
    EXPECT_EQ(loaded->FriteItemList.Value()->size(), rows.size());
  }
}

TEST_F(SavedRecords, AddingAFruitIsWrittenOnlyBySave) {
  auto fruits = Vanta::LoadData<FriteData>();
  fruits->FriteItemList.Value()->push_back({.Id = 3, .Num = 0, .Probability = 10});
  fruits->Save();
  writes->Take("FriteData");
  // Raising a count inside the list passes no setter, so the load below still finds 0 in the file.
  fruits->FriteItemList.Value()->at(0).Num += 1;
  EXPECT_EQ(writes->Take("FriteData"), 0);
  EXPECT_EQ(Vanta::LoadData<FriteData>()->FriteItemList.Value()->at(0).Num, 0);
  // The load above rewrote the file with the old count; this save replaces it with the first
  // object's state, where Num is 1.
  fruits->Save();
  EXPECT_EQ(Vanta::LoadData<FriteData>()->FriteItemList.Value()->at(0).Num, 1);
}

}  // namespace
}  // namespace pstest
