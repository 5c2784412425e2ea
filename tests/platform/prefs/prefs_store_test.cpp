#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using plonq::test::LogCapture;
using plonq::test::TempDir;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Straight SQL on the file, bypassing the store, to look at or tamper with what it wrote.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        out = text ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (rc == SQLITE_DONE) {
        out = "<none>";
      }
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open() {
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path_);
    EXPECT_TRUE(store) << "cannot open " << path_;
    return store;
  }
  std::vector<fs::path> Bad() const { return plonq::test::DamagedCopies(path_); }
  void RemoveBad() const {
    for (const fs::path& copy : Bad())
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix);
  }
  TempDir dir_{"prefs"};
  const fs::path root_ = dir_.path();
  fs::path path_ = root_ / "prefs.db";
};

// ---- values ----

const std::int32_t kInts[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                              std::numeric_limits<std::int32_t>::max()};
const float kFloats[] = {0.0f,
                         -0.0f,
                         1.5f,
                         -3.25e-20f,
                         0.1f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
const std::string kStrings[] = {
    "", "plain", std::string("nul\0inside", 10), "\xff\xfe not utf-8", "ünïcødé 🎮", std::string(100000, 'L')};

void SetAllTypes(PrefsStore& store) {
  for (std::size_t i = 0; i < std::size(kInts); ++i)
    EXPECT_TRUE(store.SetInt("i" + std::to_string(i), kInts[i]));
  for (std::size_t i = 0; i < std::size(kFloats); ++i) {
    EXPECT_TRUE(store.SetFloat("f" + std::to_string(i), kFloats[i]));
  }
  for (std::size_t i = 0; i < std::size(kStrings); ++i) {
    EXPECT_TRUE(store.SetString("s" + std::to_string(i), kStrings[i]));
  }
}

void ExpectAllTypes(const PrefsStore& store) {
  for (std::size_t i = 0; i < std::size(kInts); ++i)
    EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), kInts[i]);
  for (std::size_t i = 0; i < std::size(kFloats); ++i) {
    const float got = store.GetFloat("f" + std::to_string(i), 7.0f);
    if (std::isnan(kFloats[i])) {
      EXPECT_TRUE(std::isnan(got)) << i;
    } else {
      EXPECT_TRUE(SameBits(got, kFloats[i])) << i << ": " << got << " vs " << kFloats[i];
    }
  }
  for (std::size_t i = 0; i < std::size(kStrings); ++i) {
    EXPECT_EQ(store.GetString("s" + std::to_string(i), "default"), kStrings[i]) << i;
  }
}

TEST_F(PrefsStoreTest, EveryTypeRoundTripsExactlyInMemoryAndAcrossReopen) {
  {
    std::unique_ptr<PrefsStore> memory = PrefsStore::OpenInMemory();
    ASSERT_TRUE(memory);
    SetAllTypes(*memory);
    ExpectAllTypes(*memory);
    EXPECT_TRUE(memory->Save());
    EXPECT_FALSE(PrefsStore::OpenInMemory()->HasKey("i0")) << "in-memory stores share nothing";
    EXPECT_FALSE(PrefsStore::Open(":memory:")->HasKey("i0"));
    EXPECT_FALSE(fs::exists(":memory:"));
  }
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    SetAllTypes(*store);
    ExpectAllTypes(*store);
  }
  std::unique_ptr<PrefsStore> reopened = Open();
  ASSERT_TRUE(reopened);
  ExpectAllTypes(*reopened);
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheDefault) {
  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  EXPECT_FALSE(store->HasKey("nothing"));
  EXPECT_EQ(store->GetInt("nothing"), 0);
  EXPECT_EQ(store->GetInt("nothing", -5), -5);
  EXPECT_EQ(store->GetFloat("nothing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("nothing"), "");
  EXPECT_EQ(store->GetString("nothing", "dflt"), "dflt");
}

// Keys go into SQL only as bound parameters, so none of these may break the table or collide.
TEST_F(PrefsStoreTest, OddKeysAreStoredVerbatim) {
  const std::string keys[] = {
      "",
      " ",
      "with space",
      "trailing space ",
      "a",
      "A",
      std::string("a\0b", 3),
      "quote's",
      "\"double\"",
      "'; DROP TABLE prefs; --",
      "\"); DELETE FROM prefs; --",
      "%_*?[]",
      "back\\slash",
      "new\nline\ttab",
      "ключ",
      "🎮 key",
      std::string(5000, 'k'),
  };
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    for (std::size_t i = 0; i < std::size(keys); ++i)
      ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i)));
  }
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << "key #" << i;
  }
  EXPECT_FALSE(store->HasKey("b"));
  store.reset();  // the store holds its file while open
  EXPECT_EQ(RawDb(path_).Text("SELECT count(*) FROM prefs"), std::to_string(std::size(keys)));
}

TEST_F(PrefsStoreTest, GetterOfAnotherTypeReturnsItsDefault) {
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  store->SetInt("int", 5);
  store->SetFloat("float", 5.0f);
  store->SetString("string", "5");
  for (int pass = 0; pass < 2; ++pass) {  // the type survives a reopen
    SCOPED_TRACE(pass == 0 ? "fresh" : "reopened");
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
    EXPECT_TRUE(store->HasKey("int") && store->HasKey("float") && store->HasKey("string"));
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
  }
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheKey) {
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    store->SetInt("k", 1);
    store->SetString("k", "now text");
    EXPECT_EQ(store->GetInt("k", -1), -1);
  }
  std::unique_ptr<PrefsStore> store = Open();
  EXPECT_EQ(store->GetString("k"), "now text");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  store.reset();  // the store holds its file while open
  RawDb raw(path_);
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "1") << "one row per key";
  EXPECT_EQ(raw.Text("SELECT type FROM prefs WHERE key = 'k'"), "string");
}

// The store remembers the entry it found last and the key its write statement has bound; neither may
// outlive an entry or mistake one key for another. Every step is checked against a plain model, in
// memory after the step and on disk after a reopen.
TEST_F(PrefsStoreTest, RepeatedAndRemovedKeysReadAndStoreAsAFreshStoreWould) {
  using Model = std::map<std::string, std::variant<std::int32_t, float, std::string>>;
  struct Step {
    const char* what;
    std::function<void(PrefsStore&, Model&)> run;
  };
  // One buffer reused for different keys of the same length, as a caller building keys in a loop does.
  std::string buffer;
  const auto setInt = [](const std::string& key, std::int32_t v) {
    return [key, v](PrefsStore& s, Model& m) {
      EXPECT_TRUE(s.SetInt(key, v));
      m[key] = v;
    };
  };
  const auto setText = [](const std::string& key, const std::string& v) {
    return [key, v](PrefsStore& s, Model& m) {
      EXPECT_TRUE(s.SetString(key, v));
      m[key] = v;
    };
  };
  const auto remove = [](const std::string& key) {
    return [key](PrefsStore& s, Model& m) {
      EXPECT_TRUE(s.DeleteKey(key));
      m.erase(key);
    };
  };
  const Step steps[] = {
      {"an int, written again",
       [&](PrefsStore& s, Model& m) {
         setInt("Coin", 1)(s, m);
         setInt("Coin", 2)(s, m);
       }},
      {"the same length, other bytes", setInt("Cion", 3)},
      {"a key that is a prefix", setInt("Coi", 4)},
      {"the int key becomes text", setText("Coin", std::string(300, 'x'))},
      {"the text changes in place", setText("Coin", "short")},
      {"the key read and written last goes",
       [&](PrefsStore& s, Model& m) {
         EXPECT_EQ(s.GetString("Coin"), "short");
         remove("Coin")(s, m);
       }},
      {"a new key after it, maybe in its place", setInt("Gem", 5)},
      {"the gone key comes back as a float",
       [](PrefsStore& s, Model& m) {
         EXPECT_TRUE(s.SetFloat("Coin", 2.5f));
         m["Coin"] = 2.5f;
       }},
      {"one buffer, two keys",
       [&](PrefsStore& s, Model& m) {
         buffer = "k1";
         EXPECT_TRUE(s.SetInt(buffer, 10));
         m["k1"] = 10;
         buffer = "k2";
         EXPECT_FALSE(s.HasKey(buffer));
         EXPECT_TRUE(s.SetInt(buffer, 20));
         m["k2"] = 20;
       }},
      {"everything goes",
       [](PrefsStore& s, Model& m) {
         EXPECT_TRUE(s.DeleteAll());
         m.clear();
       }},
      {"writing goes on after",
       [&](PrefsStore& s, Model& m) {
         setInt("Gem", 6)(s, m);
         setInt("Coin", 7)(s, m);
       }},
  };
  const auto expectModel = [](const PrefsStore& s, const Model& m, const std::string& when) {
    for (const char* key : {"Coin", "Cion", "Coi", "Gem", "k1", "k2"}) {
      const auto it = m.find(key);
      EXPECT_EQ(s.HasKey(key), it != m.end()) << when << ": " << key;
      const auto* i = it != m.end() ? std::get_if<std::int32_t>(&it->second) : nullptr;
      const auto* f = it != m.end() ? std::get_if<float>(&it->second) : nullptr;
      const auto* t = it != m.end() ? std::get_if<std::string>(&it->second) : nullptr;
      EXPECT_EQ(s.GetInt(key, -1), i ? *i : -1) << when << ": " << key;
      EXPECT_EQ(s.GetFloat(key, -1.0f), f ? *f : -1.0f) << when << ": " << key;
      EXPECT_EQ(s.GetString(key, "-"), t ? *t : "-") << when << ": " << key;
    }
  };
  Model model;
  for (const Step& step : steps) {
    {
      std::unique_ptr<PrefsStore> store = Open();
      ASSERT_TRUE(store);
      step.run(*store, model);
      expectModel(*store, model, std::string("after ") + step.what);
    }
    std::unique_ptr<PrefsStore> reopened = Open();
    ASSERT_TRUE(reopened);
    expectModel(*reopened, model, std::string("reopened after ") + step.what);
  }
  // And all of them in one store's life, where the remembered entry and binding carry over.
  fs::remove(path_);
  model.clear();
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    for (const Step& step : steps) {
      step.run(*store, model);
      expectModel(*store, model, std::string("in one run, after ") + step.what);
    }
  }
  std::unique_ptr<PrefsStore> reopened = Open();
  ASSERT_TRUE(reopened);
  expectModel(*reopened, model, "reopened after one run");
  reopened.reset();
  RawDb raw(path_);
  EXPECT_EQ(raw.Text("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"), "Coin,Gem");
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllPersist) {
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
    EXPECT_TRUE(store->DeleteKey("b"));
    EXPECT_TRUE(store->DeleteKey("never there"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);
  }
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->SetInt("after", 2)) << "the store works on after DeleteAll";
  }
  std::unique_ptr<PrefsStore> store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 2);
}

TEST_F(PrefsStoreTest, AWriteIsOnDiskWhenTheSetterReturns) {
  std::unique_ptr<PrefsStore> writer = Open();
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->SetString("level", "7"));
  ASSERT_TRUE(writer->SetInt("coins", 120));
  ASSERT_TRUE(writer->SetInt("coins", 130));
  // The writer holds the file for its whole life, so nobody reads it beside the writer. The files as
  // they lie on disk now (copied, as a kill would leave them) hold every write; nothing waits for a
  // close or Save().
  EXPECT_FALSE(PrefsStore::Open(path_)) << "a second store on a file in use";
  for (const char* suffix : {"", "-wal"})
    fs::copy_file(path_.string() + suffix, (root_ / "copy.db").string() + suffix);
  {
    std::unique_ptr<PrefsStore> reader = PrefsStore::Open(root_ / "copy.db");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetString("level"), "7");
    EXPECT_EQ(reader->GetInt("coins"), 130);
  }
  writer.reset();
  RawDb raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

// Commits go to the log without a disk sync; Save() syncs and folds them into the database file, so
// the file alone (as a power cut could leave it, with the log's last part lost) holds them.
TEST_F(PrefsStoreTest, SaveFoldsCommittedWritesIntoTheDatabaseFile) {
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->SetInt("coins", 41));
  const auto fileAlone = [this](const char* name) {
    const fs::path copy = root_ / name;
    fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);
    return PrefsStore::Open(copy);
  };
  std::unique_ptr<PrefsStore> before = fileAlone("before.db");
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->HasKey("coins")) << "the commit was expected in the log only";
  ASSERT_TRUE(store->Save());
  std::unique_ptr<PrefsStore> after = fileAlone("after.db");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->GetInt("coins"), 41);
  // The store goes on writing after a save.
  ASSERT_TRUE(store->SetInt("coins", 42));
  for (const char* suffix : {"", "-wal"})
    fs::copy_file(path_.string() + suffix, (root_ / "later.db").string() + suffix);
  EXPECT_EQ(PrefsStore::Open(root_ / "later.db")->GetInt("coins"), 42);
}

// Something else cuts the log short under a live store (once folded, the store rewrites the log
// from its head inside the file). The writes that follow land where the file no longer reaches:
// they must neither bring the game down nor be lost from its view, and writing goes on.
TEST_F(PrefsStoreTest, ALogCutShortUnderTheStoreCostsNoCrash) {
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(store->SetInt("coins", i));
  ASSERT_TRUE(store->Save());
  ASSERT_TRUE(store->SetInt("coins", 100));
  fs::resize_file(path_.string() + "-wal", 0);
  for (int i = 0; i < 5; ++i) {
    store->SetInt("coins", 101 + i);
    store->SetString("name", std::string(2000, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(store->GetInt("coins"), 105);
  EXPECT_EQ(store->GetString("name"), std::string(2000, 'e'));
  EXPECT_TRUE(store->SetInt("after", 1));
  EXPECT_TRUE(store->Save());
}

TEST_F(PrefsStoreTest, CreatesMissingFoldersAndFailsCleanlyWhereNoFileCanBe) {
  path_ = root_ / "deep" / "er" / "prefs.db";
  EXPECT_TRUE(Open());
  LogCapture log;
  WriteAll(root_ / "file", "x");
  EXPECT_FALSE(PrefsStore::Open(root_ / "file" / "prefs.db")) << "parent is a file";
  // A folder where the file should be is not damage: it must not be moved aside.
  fs::create_directories(root_ / "folder.db" / "inside");
  EXPECT_FALSE(PrefsStore::Open(root_ / "folder.db"));
  EXPECT_TRUE(fs::is_directory(root_ / "folder.db" / "inside"));
  EXPECT_FALSE(fs::exists(root_ / "folder.db.bad"));
  EXPECT_FALSE(log.texts().empty());
}

// ---- damaged files ----

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Fills a healthy store large enough to span several pages, then closes it.
  const auto healthy = [this] {
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path_);
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  };
  const auto smash = [this](std::size_t offset, std::size_t size, char byte) {
    std::string bytes = ReadAll(path_);
    ASSERT_GE(bytes.size(), offset + size);
    bytes.replace(offset, size, std::string(size, byte));
    WriteAll(path_, bytes);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"plain text", [this] { WriteAll(path_, "this is not a database, only some text that sits here"); }},
      {"random bytes",
       [this] {
         std::mt19937 random(42);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteAll(path_, bytes);
       }},
      {"header overwritten", [&] { healthy(), smash(0, 100, 'x'); }},
      {"table pages overwritten", [&] { healthy(), smash(4096, 3 * 4096, '\xa5'); }},
      {"truncated",
       [&] {
         healthy();
         fs::resize_file(path_, 4096 + 1000);
       }},
      {"a database of another program",
       [this] {
         RawDb raw(path_);
         raw.Exec("CREATE TABLE prefs(name, setting); INSERT INTO prefs VALUES('x', 'y')");
       }},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(path_, ignored);
    RemoveBad();
    c.damage();
    const std::string damaged = ReadAll(path_);

    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path_);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("key0"));
    ASSERT_EQ(Bad().size(), 1u);
    EXPECT_TRUE(ReadAll(Bad()[0]) == damaged) << "the damaged file is kept, byte for byte";
    EXPECT_TRUE(store->SetInt("fresh", 1));
    store.reset();

    RemoveBad();
    store = PrefsStore::Open(path_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_TRUE(Bad().empty()) << "the new file is sound";
  }
}

TEST_F(PrefsStoreTest, EmptyFileIsAnEmptyStore) {
  WriteAll(path_, "");
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_TRUE(Bad().empty());
}

// New stores get small pages; a file made with other pages (an older build, or by hand in either
// journal mode) keeps them and goes on working, large values included.
TEST_F(PrefsStoreTest, AFileWithOtherPagesKeepsThemAndWorks) {
  {
    std::unique_ptr<PrefsStore> fresh = Open();
    ASSERT_TRUE(fresh);
    fresh->SetInt("k", 1);
  }
  EXPECT_EQ(RawDb(path_).Text("PRAGMA page_size"), "512");
  const std::string big(20000, 'b');
  // 4 KiB: the database's default; 1 KiB: what stores were made with before.
  for (const auto& [pageSize, mode] : {std::pair{"4096", "WAL"}, {"4096", "DELETE"}, {"1024", "WAL"}}) {
    SCOPED_TRACE(std::string(pageSize) + " " + mode);
    const fs::path path = root_ / (std::string("old-") + pageSize + "-" + mode + ".db");
    {
      RawDb raw(path);
      ASSERT_EQ(
          raw.Exec(std::string("PRAGMA page_size=") + pageSize + "; PRAGMA journal_mode=" + mode +
                   "; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                   "WITHOUT ROWID; INSERT INTO prefs VALUES('coins', 'int', 77), ('name', 'string', 'x')"),
          SQLITE_OK);
    }
    {
      std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
      ASSERT_TRUE(store);
      EXPECT_EQ(store->GetInt("coins"), 77);
      for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->SetInt("coins", 100 + i));
      ASSERT_TRUE(store->SetString("name", big));
    }
    std::unique_ptr<PrefsStore> reopened = PrefsStore::Open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("coins"), 149);
    EXPECT_EQ(reopened->GetString("name"), big);
    reopened.reset();
    EXPECT_EQ(RawDb(path).Text("PRAGMA page_size"), pageSize);
    EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(plonq::test::DamagedCopies(path).empty());
  }
}

TEST_F(PrefsStoreTest, RowsOfUnknownFormAreSkipped) {
  { Open()->SetInt("good", 5); }
  {
    RawDb raw(path_);
    ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES('word', 'int', 'five'), ('big', 'int', 5000000000),"
                       "('odd', 'colour', 'red'), ('f', 'float', 'x'), ('huge', 'float', 1e300)"),
              SQLITE_OK);
  }
  LogCapture log;
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const char* key : {"word", "big", "odd", "f", "huge"}) EXPECT_FALSE(store->HasKey(key)) << key;
  EXPECT_TRUE(Bad().empty()) << "a few odd rows are no reason to drop the file";
  EXPECT_TRUE(store->SetInt("word", 1)) << "a skipped row can be written again";
}

// A file held by another process is busy, not damaged: Open gives up after its wait and leaves it.
TEST_F(PrefsStoreTest, LockedFileIsLeftAlone) {
  { Open()->SetInt("kept", 9); }
  LogCapture log;
  {
    RawDb holder(path_);
    ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 10"),
              SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PrefsStore::Open(path_));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "waited first";
    EXPECT_TRUE(Bad().empty());
    holder.Exec("ROLLBACK");
  }
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("kept"), 9);
}

// ---- failed writes ----

// Runs `body` while this process may not grow any file past `limit` bytes.
void WithFileSizeLimit(rlim_t limit, const std::function<void()>& body) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = limit;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  setrlimit(RLIMIT_FSIZE, &small);
  body();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
}

TEST_F(PrefsStoreTest, FailedWriteStaysVisibleAndIsSavedLater) {
  for (bool viaDestructor : {false, true}) {
    SCOPED_TRACE(viaDestructor ? "saved by the destructor" : "saved by Save()");
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix, ignored);
    const std::string big(300 * 1024, 'B');
    {
      std::unique_ptr<PrefsStore> store = Open();
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->SetInt("before", 1));
      LogCapture log;
      WithFileSizeLimit(64 * 1024,
                        [&] { EXPECT_FALSE(store->SetString("big", big)) << "the disk refused it"; });
      EXPECT_FALSE(log.texts().empty());
      EXPECT_EQ(store->GetString("big"), big) << "the game still sees its write";
      // Later writes succeed on their own; the one that failed is still owed to the disk.
      EXPECT_TRUE(store->SetInt("after", 3));
      EXPECT_TRUE(store->DeleteKey("before"));
      if (!viaDestructor) {
        EXPECT_TRUE(store->Save());
      }
    }
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_FALSE(store->HasKey("before"));
    EXPECT_EQ(store->GetInt("after"), 3);
  }
}

TEST_F(PrefsStoreTest, EveryDamagedCopyIsKept) {
  const std::string texts[] = {"first damage, not a database", "second damage", "third"};
  for (const std::string& text : texts) {
    WriteAll(path_, text);
    ASSERT_TRUE(Open());
  }
  const std::vector<fs::path> copies = Bad();
  ASSERT_EQ(copies.size(), 3u);
  std::vector<std::string> kept;
  for (const fs::path& copy : copies) kept.push_back(ReadAll(copy));
  for (const std::string& text : texts)
    EXPECT_NE(std::find(kept.begin(), kept.end(), text), kept.end()) << text;
}

// SQLite opens an empty file as a new database and deletes a log beside it, the whole save with it.
TEST_F(PrefsStoreTest, AnEmptyFileOverALogThatHoldsASaveIsDamage) {
  {
    std::unique_ptr<PrefsStore> store = Open();
    ASSERT_TRUE(store->SetInt("Coin", 12083));
    // The log is folded into the file on close; a kill leaves it. Copy it as it is now.
    fs::copy_file(path_.string() + "-wal", root_ / "saved-wal");
  }
  WriteAll(path_, "");
  fs::copy_file(root_ / "saved-wal", path_.string() + "-wal", fs::copy_options::overwrite_existing);
  const std::string log = ReadAll(path_.string() + "-wal");
  ASSERT_FALSE(log.empty());

  LogCapture capture;
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->HasKey("Coin"));
  ASSERT_EQ(Bad().size(), 1u);
  EXPECT_EQ(ReadAll(Bad()[0].string() + "-wal"), log) << "the log is kept for repair";
  EXPECT_EQ(capture.Count(LogCapture::Level::Error, "is damaged"), 1);
}

// Run in a child that file permissions bind (the user nobody when the tests run as root).
TEST_F(PrefsStoreTest, AStoreThatCannotBeWrittenDoesNotOpen) {
  { ASSERT_TRUE(Open()->SetInt("Coin", 500)); }
  const std::string saved = ReadAll(path_);
  struct Case {
    const char* name;
    fs::perms file, folder;
  };
  const Case cases[] = {
      {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       fs::perms::all},
      {"read-only folder", fs::perms::all,
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(path_, c.file);
    fs::permissions(root_, c.folder);
    const int result = plonq::test::RunUnprivileged([this] {
      std::unique_ptr<PrefsStore> store = PrefsStore::Open(path_);
      return store ? 1 : 0;
    });
    fs::permissions(root_, fs::perms::owner_all);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(result, 0) << "the store opened although it cannot be written";
    EXPECT_TRUE(ReadAll(path_) == saved) << "the save is untouched";
    EXPECT_TRUE(Bad().empty()) << "a read-only save is no damage";
  }
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Coin"), 500);
}

// A header that asks for a newer writer (its write version above 2) still reads, but nothing can be
// written: the store must not open for a run whose progress would be lost, and the file is no damage.
TEST_F(PrefsStoreTest, AHeaderThatOnlyReadsDoesNotOpen) {
  { ASSERT_TRUE(Open()->SetInt("Coin", 500)); }
  std::string bytes = ReadAll(path_);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;  // the file format write version
  WriteAll(path_, bytes);
  LogCapture log;
  EXPECT_FALSE(PrefsStore::Open(path_));
  EXPECT_TRUE(ReadAll(path_) == bytes) << "left as it is";
  EXPECT_TRUE(Bad().empty());
}

// A disk that refuses writes must not fill the log with one line for each of them.
TEST_F(PrefsStoreTest, ARunOfFailedWritesIsLoggedOnce) {
  std::unique_ptr<PrefsStore> store = Open();
  ASSERT_TRUE(store);
  LogCapture log;
  WithFileSizeLimit(16 * 1024, [&] {
    for (int i = 0; i < 50; ++i)
      EXPECT_FALSE(store->SetString("big" + std::to_string(i), std::string(64 * 1024, 'x')));
  });
  EXPECT_EQ(log.Count(LogCapture::Level::Warning, "cannot store"), 1);
  EXPECT_TRUE(store->SetInt("small", 1));
  EXPECT_EQ(log.Count(LogCapture::Level::Info, "after 50 failed"), 1);
}

}  // namespace
}  // namespace platform
