/*
 * Exercises saved records from file to fields and back. Each test puts data settings into a
 * temporary world, saves a record or plants a file under GameSaveData, and loads it with
 * Vanta::LoadData. Covered are the encrypted and plain formats, defaults for absent members, the
 * moving aside of unreadable files, and files left untouched when the key is unusable. A test that
 * changes the settings after records have been used calls DataBase::ResetSettings so that the new
 * ones apply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/data/DataBase.h"
#include "framework/utils/SecurityUtils.h"
#include "platform/crypto/Crypto.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"

namespace fwdata {
namespace fs = std::filesystem;
using Corlane::Vanta;
using plonq::test::LogCapture;
using Level = platform::Log::Level;

// A record shaped like the rating prompt's.
class RatingRecord : public Corlane::Data::DataBase {
 public:
  // These initial values are the defaults a load must leave alone when the file is empty, damaged
  // or lacks a member. The record does not override DataPath, and its file bears the class name.
  std::string time;
  bool isStart = false;
  int shown = 3;
  void Fields(Corlane::JsonFields& f) override {
    f("time", time);
    f("isStart", isStart);
    f("shown", shown);
  }
};

// A nested element needs no DataBase parent, only a Fields method that names its members.
struct Row {
  int id = 0;
  int64_t money = 0;
  std::string label = "none";
  void Fields(Corlane::JsonFields& f) {
    f("id", id);
    f("money", money);
    f("label", label);
  }
};

class LedgerRecord : public Corlane::Data::DataBase {
 public:
  std::vector<Row> rows;
  // Not empty by default, so that saving an empty list and reading it back shows the file's list
  // replacing the default.
  std::vector<int> marks{1, 2};
  float rate = 0.1f;
  // Sets the file name, so this record is stored as Ledger and not under its class name.
  std::string DataPath() const override { return "Ledger"; }
  // Counts OnLoad calls. It is left out of Fields, so it never reaches the file.
  int loads = 0;
  void OnLoad() override { ++loads; }
  void Fields(Corlane::JsonFields& f) override {
    f("rows", rows);
    f("marks", marks);
    f("rate", rate);
  }
};

// Binary mode keeps the bytes as they are on disk, which the exact comparisons need. A file that
// cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Creates the directory first, because a test may plant a file before any load has made
// GameSaveData. The temporary stream closes at the end of the statement, so the text is on disk
// before the next load.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class SavedData : public ::testing::Test {
 protected:
  void SetUp() override { world.WriteDataSettings(true); }
  void TearDown() override { Vanta::Shutdown(); }
  fs::path File(const std::string& name) const { return world.data() / "GameSaveData" / name; }

  fwtest::TempWorld world;
};

TEST_F(SavedData, AFreshInstallMakesAnEmptyFileAndKeepsTheDefaults) {
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(fs::is_directory(world.data() / "GameSaveData"));
  ASSERT_TRUE(fs::exists(File("RatingRecord")));
  // The file exists but is empty, and loading it logs nothing: an empty file counts as no record
  // yet, not as damage.
  EXPECT_EQ(fs::file_size(File("RatingRecord")), 0u);
  EXPECT_EQ(record->shown, 3);
  EXPECT_FALSE(record->isStart);
}

TEST_F(SavedData, SaveThenLoadGivesTheSameFieldsInOneLineOfBase64) {
  auto ledger = Vanta::LoadData<LedgerRecord>();
  // OnLoad runs once even though there was no saved record to read.
  EXPECT_EQ(ledger->loads, 1);
  ledger->rows = {{1, 5000, "first"}, {2, -7, "second"}};
  ledger->marks = {};
  ledger->rate = 2.75f;
  ASSERT_TRUE(ledger->Save());

  const std::string text = Read(File("Ledger"));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto bytes = platform::Crypto::Base64Decode(text);
  ASSERT_TRUE(bytes);
  EXPECT_GE(bytes->size(), 16u);
  // AES works in blocks of 16 bytes, so the decoded size is a multiple of 16, with at least one
  // block.
  EXPECT_EQ(bytes->size() % 16, 0u);

  auto back = Vanta::LoadData<LedgerRecord>();
  ASSERT_EQ(back->rows.size(), 2u);
  EXPECT_EQ(back->rows[0].label, "first");
  EXPECT_EQ(back->rows[1].money, -7);
  EXPECT_TRUE(back->marks.empty());
  // 2.75 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(back->rate, 2.75f);
}

TEST_F(SavedData, PlainJsonWritesFieldsInDeclarationOrder) {
  world.WriteDataSettings(false);
  RatingRecord r;
  r.time = "2021-06-01";
  r.isStart = true;
  // The member order comes from the order of the calls in Fields.
  EXPECT_EQ(r.CreateSaveString(), R"({"time":"2021-06-01","isStart":true,"shown":3})");
  LedgerRecord l;
  l.rows = {{4, 1, "x"}};
  // The float is written in its short form, 0.1, and not with the digits that widening it to
  // double would show.
  EXPECT_EQ(l.CreateSaveString(), R"({"rows":[{"id":4,"money":1,"label":"x"}],"marks":[1,2],"rate":0.1})");
}

TEST_F(SavedData, APlainJsonFileStillLoadsWhileEncryptionIsOn) {
  Write(File("RatingRecord"), R"({"time":"2021-06-01","isStart":true})");
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  // Decryption is tried first. Its failure is only an Info line, because the text itself then
  // parses as JSON and nothing has to be moved.
  EXPECT_EQ(log.Count(Level::Info, "解密失败，使用存档源文件:"), 1);
  EXPECT_EQ(log.Count(Level::Warning, "直接解析失败"), 0);
  EXPECT_EQ(record->time, "2021-06-01");
  EXPECT_TRUE(record->isStart);
  EXPECT_EQ(record->shown, 3);  // a member the file lacks keeps its default
  EXPECT_TRUE(plonq::test::DamagedCopies(File("RatingRecord")).empty());
}

TEST_F(SavedData, AnUnreadableFileIsMovedAsideAndTheDefaultsStay) {
  // Each text fails both decryption and the direct parse. Eight Base64 characters ending in two
  // padding signs carry 4 bytes, short of a 16-byte block.
  const std::vector<std::string> garbage = {"this is not a save",
                                            "QUJDRA==",          // Base64, but not a whole block
                                            R"({"time": 12})"};  // JSON of the wrong shape
  for (const auto& text : garbage) {
    Write(File("RatingRecord"), text);
    LogCapture log;
    auto record = Vanta::LoadData<RatingRecord>();
    EXPECT_EQ(log.Count(Level::Info, "解密失败，使用存档源文件:"), 1) << text;
    EXPECT_EQ(log.Count(Level::Warning, "直接解析失败，清档:"), 1) << text;
    EXPECT_EQ(log.Count(Level::Warning, "moved aside to RatingRecord.bad"), 1) << text;
    EXPECT_EQ(record->time, "") << text;
    EXPECT_EQ(record->shown, 3) << text;
    // After the move the name is free, and unlike on a fresh install no empty file takes its
    // place.
    EXPECT_FALSE(fs::exists(File("RatingRecord")));
    // The save key must not show up in any message, even when decryption fails.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("test-key-16bytes"), std::string::npos);
  }
  // Every bad copy is kept, not only the last.
  const auto kept = [this] {
    std::vector<std::string> texts;
    for (const fs::path& copy : plonq::test::DamagedCopies(File("RatingRecord"))) texts.push_back(Read(copy));
    // The order in which copies are listed need not be the order of writing, so both sides are
    // sorted before comparing.
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  std::vector<std::string> expected = garbage;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept(), expected);
  // The next save writes a fresh file and leaves the bad copies alone.
  auto record = Vanta::LoadData<RatingRecord>();
  record->time = "2022-01-01";
  ASSERT_TRUE(record->Save());
  EXPECT_EQ(Vanta::LoadData<RatingRecord>()->time, "2022-01-01");
  EXPECT_EQ(kept(), expected);
}

// Copying or writing a parsed value recurses once per level; 200 KB of nested arrays overflowed the
// stack before the file could be moved aside, so the game crashed again on every start.
TEST_F(SavedData, ADeeplyNestedFileIsRefusedAndMovedAsideLikeAnyUnreadableSave) {
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    world.WriteDataSettings(encrypted);
    Corlane::Data::DataBase::ResetSettings();
    // 100000 levels against a limit of 64. Brackets alone are enough, since the parser has to
    // refuse the depth before the types matter.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string nested = R"({"rows":)" + deep + R"(,"rate":1.5})";
    // Encrypted with the key the test settings use, so that decryption succeeds and the depth
    // check is reached on that path too.
    const std::string text =
        encrypted ? *Corlane::SecurityUtils::AesEncrypt(nested, "test-key-16bytes") : nested;
    Write(File("Ledger"), text);
    LogCapture log;
    auto record = Vanta::LoadData<LedgerRecord>();
    EXPECT_EQ(log.Count(Level::Warning, "nested deeper than 64 levels"), 1);
    EXPECT_EQ(log.Count(Level::Warning, "直接解析失败，清档:"), 1);
    EXPECT_TRUE(record->rows.empty());
    // The file says 1.5, so the default here shows that nothing was taken from the refused text.
    EXPECT_EQ(record->rate, 0.1f);
    EXPECT_FALSE(fs::exists(File("Ledger")));
    const auto copies = plonq::test::DamagedCopies(File("Ledger"));
    ASSERT_FALSE(copies.empty());
    EXPECT_TRUE(Read(copies.back()) == text || Read(copies.front()) == text);
    // Removed so that the second pass finds only its own copy.
    for (const fs::path& copy : copies) fs::remove(copy);
  }
  // Nesting the game's own records use still loads.
  world.WriteDataSettings(false);
  Corlane::Data::DataBase::ResetSettings();
  // Three levels deep: the object, the rows array and a row.
  Write(File("Ledger"), R"({"rows":[{"id":1,"money":2,"label":"ok"}],"marks":[3]})");
  EXPECT_EQ(Vanta::LoadData<LedgerRecord>()->rows.size(), 1u);
}

// A missing or unusable save key is a mistake in the settings, not damage: good saves stay where they
// are, untouched, and nothing is written over them, with one clear line in the log.
TEST_F(SavedData, AMissingOrInvalidKeyIsAConfigurationErrorThatLeavesTheFiles) {
  auto good = Vanta::LoadData<RatingRecord>();
  good->time = "2021-06-01";
  ASSERT_TRUE(good->Save());
  const std::string saved = Read(File("RatingRecord"));
  // AES keys have 16, 24 or 32 bytes, so 5 and 20 characters are refused alike. The settings are
  // reset for each key, which lets the error be logged once more.
  for (const std::string& key : std::vector<std::string>{"", "short", std::string(20, 'k')}) {
    SCOPED_TRACE("key '" + key + "'");
    world.WriteDataSettings(true, key);
    Corlane::Data::DataBase::ResetSettings();
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
      auto record = Vanta::LoadData<RatingRecord>();
      EXPECT_EQ(record->time, "") << "defaults";
      // Changed so that a save that went through by mistake would alter the file and fail the
      // comparison with the saved text.
      record->time = "2030-01-01";
      EXPECT_FALSE(record->Save());
    }
    // Three loads and three saves, but one error: it is reported once until the settings are
    // reset.
    EXPECT_EQ(log.Count(Level::Error, "configuration error: the \"aesCryptKey\""), 1);
    EXPECT_EQ(log.Count(Level::Warning, "直接解析失败"), 0);
    EXPECT_EQ(Read(File("RatingRecord")), saved);
    EXPECT_TRUE(plonq::test::DamagedCopies(File("RatingRecord")).empty());
  }
  world.WriteDataSettings(true);
  Corlane::Data::DataBase::ResetSettings();
  EXPECT_EQ(Vanta::LoadData<RatingRecord>()->time, "2021-06-01") << "the right key reads the save again";
}

TEST_F(SavedData, AWrongMemberRejectsTheWholeFile) {
  world.WriteDataSettings(false);
  Write(File("RatingRecord"), R"({"time":"2021-06-01","shown":"many"})");
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  EXPECT_EQ(log.Count(Level::Warning, "member \"shown\""), 1);
  // The time member is valid and comes before the wrong one, yet it is not applied either.
  EXPECT_EQ(record->time, "");  // nothing half-applied
}

TEST_F(SavedData, UnknownMembersAreIgnored) {
  world.WriteDataSettings(false);
  Write(File("RatingRecord"), R"({"time":"t","retired":[1,2,3],"isStart":true})");
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  // With encryption off there is no decryption attempt, hence no Info line about one.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(record->time, "t");
  EXPECT_TRUE(record->isStart);
}

TEST_F(SavedData, WithoutDataSettingsNothingIsReadOrWritten) {
  fs::remove(world.assets() / "Vanta/Settings/DataSettings.json");
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  EXPECT_EQ(record->shown, 3);
  record->shown = 9;
  EXPECT_FALSE(record->Save());
  // Not even the directory is made, because its name comes from the missing settings.
  EXPECT_FALSE(fs::exists(world.data() / "GameSaveData"));
  EXPECT_GE(log.Count(Level::Error, "DataSettings"), 1);
}

TEST_F(SavedData, AnUnusableKeyNeverWritesPlainText) {
  world.WriteDataSettings(true, "short");
  LogCapture log;
  auto record = Vanta::LoadData<RatingRecord>();
  record->time = "secret-ish";
  EXPECT_FALSE(record->Save());
  // No empty file is made either, unlike on a first load with a usable key.
  EXPECT_FALSE(fs::exists(File("RatingRecord")));
  EXPECT_EQ(log.Count(Level::Error, "configuration error"), 1);
}

TEST_F(SavedData, TheShippedKeyReadsExistingFiles) {
  world.UseShippedAssets();
  auto settings = Corlane::Data::DataBase::Settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->dataRootPath, "GameSaveData");
  EXPECT_TRUE(settings->isAesCrypted);
  // Files already on players' phones were sealed with this key; only its digest is kept here.
  EXPECT_EQ(Corlane::SecurityUtils::GetMd5Hash(settings->aesCryptKey), "be78566067301b7296fb92b8d94c7b20");
}

}  // namespace fwdata
