#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/prefs/FrameWriteVfs.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// The type names stored next to each value.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using Entry = ValueMap::value_type;

// Same type and the same bits; floats compare by bits so that NaN equals itself and -0 differs from 0.
bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

// sqlite3 treats a null text pointer as SQL NULL, so an empty view must still point somewhere.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

enum class OpenOutcome { Ok, BadFile, Error };

// Pages of a new store. Every commit writes its changed page whole to the log (and sums it), so a
// small page makes the per-coin write cheap: 512-byte pages took 5-15% off a coin's commit in
// instructions and about a fifth in wall time against 1 KiB (and 1 KiB more than halved it against
// 4 KiB), while a store of a few hundred keys still fits in a few dozen pages; the file layer writes
// a commit of many pages in one call. Stores made with another size keep theirs.
constexpr int kNewStorePageSize = 512;
// Frames the write-ahead log may hold before it is folded into the file without a Save(). The log's
// index files every frame under its page number, and a page written on every coin gets a longer run
// of entries with each commit that each new one is filed past: a commit late in a long log spent more
// on that than on all the rest of its work. Folding (and restarting the log) every thousand frames
// keeps that run short, and a fold then syncs less than a megabyte, where a log of 16,000 frames
// stalled its one write for 25-30 ms.
constexpr int kAutoCheckpointPages = 1000;

// Process-wide settings, made once before the library's first use (it refuses them after). Without
// the memory statistics (nobody reads them), every allocation of a write skips a global mutex and its
// counters: about 3% of a committed write's instructions.
void ConfigureLibraryOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

struct PrefsStore::Impl {
  std::string name;  // For log messages.
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  ValueMap values;
  // What `upsert` still holds bound from its last run (a reset keeps bindings): a copy of the key,
  // which the statement points into, and the index of the type name. A coin balance is written under
  // one key again and again, and binding the same two texts anew (then clearing them) was about 3%
  // of a committed write.
  std::string boundKey;
  bool keyBound = false;
  int boundType = -1;
  // The entry found last. A credit reads a key and then writes it, and a flag is asked whether it is
  // there and then read, so one key is often looked up twice running; a hit skips hashing the key.
  // Entries stay where they are in the map until erased, and this is cleared before any erase.
  Entry* lastFound = nullptr;
  // Memory holds changes the disk has not got, because a write failed.
  bool dirty = false;
  bool inMemory = false;
  int failedInARow = 0;

  ~Impl() { Close(); }

  void Close() {
    ForgetEntries();
    ForgetBindings();
    for (sqlite3_stmt** statement : {&upsert, &remove, &clear}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
  }

  void LogSqlite(std::string_view what, int rc) const {
    std::string message = "prefs: " + std::string(what) + " (" + name + "): " + sqlite3_errstr(rc);
    if (db != nullptr && sqlite3_errcode(db) == rc &&
        std::strcmp(sqlite3_errmsg(db), sqlite3_errstr(rc)) != 0) {
      message += std::string(" - ") + sqlite3_errmsg(db);
    }
    Log::Warning(message);
  }

  // Runs a statement that returns no rows, or only rows nobody needs.
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  int Exec(const std::string& sql) { return Exec(sql.c_str()); }

  // The first column of up to `rows` rows joined by "; " (empty when there are none), or the error code.
  int QueryText(const char* sql, std::string* out, int rows = 1) {
    out->clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    for (int row = 0; rc == SQLITE_OK && row < rows; ++row) {
      rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) {
        if (row > 0) *out += "; ";
        *out += ColumnText(statement, 0);
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        break;
      }
    }
    sqlite3_finalize(statement);
    return rc;
  }

  // Damage to the file itself, as opposed to a busy lock, permissions or a full disk.
  static bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
  }

  OpenOutcome Fail(std::string_view what, int rc, bool schemaStep = false) {
    LogSqlite(what, rc);
    // A failing statement on our own table means the file holds something that is not our schema.
    const bool bad = IsDamage(rc) || (schemaStep && (rc & 0xff) == SQLITE_ERROR);
    Close();
    return bad ? OpenOutcome::BadFile : OpenOutcome::Error;
  }

  OpenOutcome OpenAt(const std::string& location, bool memoryOnly) {
    ConfigureLibraryOnce();
    inMemory = memoryOnly;
    ForgetEntries();
    ForgetBindings();
    values.clear();
    dirty = false;
    // No mutex on the connection: a store is used from one thread, and a commit took a dozen locks.
    int rc = sqlite3_open_v2(location.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             memoryOnly ? nullptr : FrameWriteVfsName());
    if (rc != SQLITE_OK) return Fail("cannot open", rc);
    sqlite3_extended_result_codes(db, 1);
    // Another process holding the file briefly (a backup, a second instance closing) is waited for.
    sqlite3_busy_timeout(db, 2000);

    if (!inMemory) {
      // One game per data folder (the folder lock), so the store holds the file's lock from its first
      // read to its close: no file lock per commit, and the log's index lives in memory instead of a
      // shared-memory file. Set before the first access, or the shared index is made all the same.
      rc = Exec("PRAGMA locking_mode=EXCLUSIVE");
      if (rc != SQLITE_OK) return Fail("cannot set up", rc);
      // Takes effect only while the file holds no database yet (the log fixes it after that).
      rc = Exec("PRAGMA page_size=" + std::to_string(kNewStorePageSize));
      if (rc != SQLITE_OK) return Fail("cannot set up", rc);
      // Everything is checked before the first write (the switch to WAL rewrites the header), so a file
      // that turns out to be bad is moved aside exactly as it was found.
      std::string check;
      rc = QueryText("PRAGMA quick_check(5)", &check, 5);
      if (rc != SQLITE_OK) return Fail("cannot check", rc);
      if (check != "ok") {
        Log::Warning("prefs: " + name + " failed its check: " + check);
        Close();
        return OpenOutcome::BadFile;
      }
      std::string kind;
      rc = QueryText("SELECT type FROM sqlite_schema WHERE name = 'prefs'", &kind);
      if (rc != SQLITE_OK) return Fail("cannot read the schema", rc);
      if (!kind.empty()) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (kind != "table" || rc != SQLITE_OK) {
          Log::Warning("prefs: " + name + " holds a 'prefs' " + kind + " of another layout");
          Close();
          return OpenOutcome::BadFile;
        }
      }

      std::string mode;
      rc = QueryText("PRAGMA journal_mode=WAL", &mode);
      if (rc != SQLITE_OK) return Fail("cannot set up", rc);
      // Without WAL (file systems lacking shared memory) the rollback journal is just as safe, only slower.
      if (mode != "wal") Log::Warning("prefs: " + name + " runs in journal mode '" + mode + "', not WAL");
      // NORMAL: every commit is in the log before the setter returns, so a crash or kill of the game
      // loses nothing, and the log stays consistent through a power cut. Syncing the disk on every
      // commit (FULL) cost more than the rest of a board frame, where every coin is a write; the disk
      // is synced by Save() instead, which the engine calls on pause, focus loss and quit.
      rc = Exec("PRAGMA synchronous=NORMAL");
      if (rc != SQLITE_OK) return Fail("cannot set up", rc);
      // Save() folds the log too (and so does the close).
      rc = Exec("PRAGMA wal_autocheckpoint=" + std::to_string(kAutoCheckpointPages));
      if (rc != SQLITE_OK) return Fail("cannot set up", rc);
    }
    rc = Exec(
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
        "WITHOUT ROWID");
    if (rc != SQLITE_OK) return Fail("cannot create the table", rc, true);
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&clear, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
      if (rc != SQLITE_OK) return Fail("cannot prepare", rc, true);
    }
    const OpenOutcome loaded = Load();
    if (loaded != OpenOutcome::Ok || inMemory) return loaded;
    return ProbeWrite();
  }

  OpenOutcome Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Fail("cannot read", rc, true);
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      std::string key = ColumnText(select, 0);
      const std::string type = ColumnText(select, 1);
      const int storage = sqlite3_column_type(select, 2);
      if (type == kTypeNames[0] && storage == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_column_int64(select, 2);
        if (n >= INT32_MIN && n <= INT32_MAX) {
          values.insert_or_assign(std::move(key), static_cast<std::int32_t>(n));
          continue;
        }
      } else if (type == kTypeNames[1] && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        const double d = sqlite3_column_double(select, 2);
        // Only values a float can hold; anything else was not written by this store.
        if (std::isnan(d) || std::isinf(d) || std::fabs(d) <= std::numeric_limits<float>::max()) {
          values.insert_or_assign(std::move(key), static_cast<float>(d));
          continue;
        }
      } else if (type == kTypeNames[1] && storage == SQLITE_NULL) {
        // SQLite keeps a NaN as NULL.
        values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        continue;
      } else if (type == kTypeNames[2] && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        values.insert_or_assign(std::move(key), ColumnText(select, 2));
        continue;
      }
      ++skipped;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Fail("cannot read", rc, true);
    if (skipped > 0) {
      Log::Warning("prefs: " + name + ": ignored " + std::to_string(skipped) + " entries of unknown form");
    }
    return OpenOutcome::Ok;
  }

  // Runs a prepared write and leaves it ready for the next use.
  int Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
  }

  // The entry under `key`, or nullptr.
  Entry* Find(std::string_view key) {
    if (lastFound != nullptr && lastFound->first == key) return lastFound;
    const auto it = values.find(key);
    if (it == values.end()) return nullptr;
    lastFound = &*it;
    return lastFound;
  }

  // Before entries are erased: nothing may point into them any more.
  void ForgetEntries() { lastFound = nullptr; }

  // The statement's bindings are gone (cleared or finalized).
  void ForgetBindings() {
    keyBound = false;
    boundType = -1;
  }

  int WriteRow(std::string_view key, const Value& value) {
    if (!keyBound || key != boundKey) {
      if (key.size() > INT_MAX) return SQLITE_TOOBIG;
      boundKey.assign(key);
      keyBound = BindText(upsert, 1, boundKey) == SQLITE_OK;
    }
    if (const int type = static_cast<int>(value.index()); type != boundType) {
      const int rc = sqlite3_bind_text(upsert, 2, kTypeNames[type], -1, SQLITE_STATIC);
      boundType = rc == SQLITE_OK ? type : -1;
    }
    const std::string* text = std::get_if<std::string>(&value);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(upsert, 3, *f);
    } else {
      if (text->size() > INT_MAX) return SQLITE_TOOBIG;
      BindText(upsert, 3, *text);
    }
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    // A text value may change or go with its entry: the statement keeps no pointer into it.
    if (text != nullptr) sqlite3_bind_null(upsert, 3);
    return rc;
  }

  bool Set(std::string_view key, Value value) {
    Entry* entry = Find(key);
    if (entry != nullptr) {
      // Games tend to set the same value again and again; the disk already has it.
      if (!dirty && SameValue(entry->second, value)) return true;
      entry->second = std::move(value);
    } else {
      entry = lastFound = &*values.emplace(std::string(key), std::move(value)).first;
    }
    const int rc = WriteRow(entry->first, entry->second);
    if (rc != SQLITE_DONE) return Failed("cannot store '" + std::string(key) + "'", rc);
    Succeeded();
    return true;
  }

  bool Delete(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end() && !dirty) return true;
    if (it != values.end()) {
      ForgetEntries();
      values.erase(it);
    }
    if (key.size() > INT_MAX) return Failed("cannot delete a key this long", SQLITE_TOOBIG);
    BindText(remove, 1, key);
    const int rc = Step(remove);
    if (rc != SQLITE_DONE) return Failed("cannot delete '" + std::string(key) + "'", rc);
    Succeeded();
    return true;
  }

  bool Clear() {
    ForgetEntries();
    values.clear();
    const int rc = Step(clear);
    if (rc != SQLITE_DONE) return Failed("cannot delete all", rc);
    Succeeded();
    return true;
  }

  // A disk that refuses one write refuses the next hundred too: the first failure of a run is logged,
  // the rest are counted and summed up when a write goes through again.
  bool Failed(std::string_view what, int rc) {
    if (failedInARow++ == 0) {
      LogSqlite(what, rc);
      Log::Warning("prefs: " + name + ": further failed writes are not logged until one succeeds");
    }
    dirty = true;
    return false;
  }

  void Succeeded() {
    if (failedInARow > 1)
      Log::Info("prefs: " + name + ": writes go through again after " + std::to_string(failedInARow) +
                " failed ones");
    failedInARow = 0;
  }

  // A real committed write, so a store that opens but cannot be written (a read-only file or folder,
  // a header that only reads) is found at start and not after a run whose progress was lost.
  OpenOutcome ProbeWrite() {
    std::string version;
    int rc = QueryText("PRAGMA user_version", &version);
    if (rc != SQLITE_OK) return Fail("cannot read the header", rc, true);
    // Writing the same value back still rewrites the header page through the log.
    const std::string sql = "PRAGMA user_version = " + (version.empty() ? std::string("0") : version);
    rc = Exec(sql.c_str());
    if (rc != SQLITE_OK) return Fail("cannot write", rc);
    return OpenOutcome::Ok;
  }

  // Writes what a failed write left behind, then syncs the log to the disk and folds it into the
  // database file.
  bool Save() {
    if (!Rewrite()) return false;
    if (inMemory) return true;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Outside WAL mode every commit already went through the rollback journal's syncs.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
      LogSqlite("cannot sync", rc);
      return false;
    }
    return true;
  }

  // Replaces the table with the map in one transaction.
  bool Rewrite() {
    if (!dirty) return true;
    const auto asOk = [](int stepResult) { return stepResult == SQLITE_DONE ? SQLITE_OK : stepResult; };
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = asOk(Step(clear));
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
      rc = asOk(WriteRow(it->first, it->second));
    }
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
      LogSqlite("cannot save", rc);
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      return false;
    }
    dirty = false;
    Succeeded();
    return true;
  }
};

namespace {

const std::vector<std::string> kSideSuffixes = {"-wal", "-shm", "-journal"};

// Moves a damaged database and its side files out of the way under a name of their own (earlier
// damaged copies stay too); the old content stays for inspection or repair.
bool MoveAside(const fs::path& path) {
  bool ok = true;
  const std::string copy = Files::DamagedCopyPath(path, kSideSuffixes).string();
  Log::Error("prefs: the damaged copy is kept as " + copy);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path from = path.string() + suffix;
    const fs::path to = copy + suffix;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    fs::rename(from, to, error);
    if (error) {
      Log::Error("prefs: cannot move '" + from.string() + "' aside: " + error.message());
      ok = false;
    }
  }
  return ok;
}

// An empty database file next to a write-ahead log that holds data: the file was truncated over a
// save. Opened as it is, SQLite would see a new database and delete the log, and the save with it.
bool EmptyOverALog(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != 0 || error) return false;
  const fs::path log = path.string() + "-wal";
  if (!fs::is_regular_file(log, error) || fs::file_size(log, error) == 0 || error) return false;
  Log::Warning("prefs: " + path.string() + " is empty but its write-ahead log holds data");
  return true;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& path) {
  if (path == ":memory:") return OpenInMemory();
  auto impl = std::make_unique<Impl>();
  impl->name = path.string();
  if (path.has_parent_path()) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
      Log::Error("prefs: cannot create the folder of " + impl->name + ": " + error.message());
      return nullptr;
    }
  }
  OpenOutcome outcome = EmptyOverALog(path) ? OpenOutcome::BadFile : impl->OpenAt(impl->name, false);
  if (outcome == OpenOutcome::BadFile) {
    Log::Error("prefs: " + impl->name + " is damaged; moving it aside and starting empty");
    if (!MoveAside(path)) return nullptr;
    outcome = impl->OpenAt(impl->name, false);
  }
  if (outcome != OpenOutcome::Ok) {
    Log::Error("prefs: cannot open " + impl->name);
    return nullptr;
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  impl->name = ":memory:";
  if (impl->OpenAt(":memory:", true) != OpenOutcome::Ok) return nullptr;
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

bool PrefsStore::Transaction(const std::function<void()>& writes) {
  Impl& d = *impl_;
  if (d.db == nullptr || !sqlite3_get_autocommit(d.db)) {  // no disk, or inside an outer one
    if (writes) writes();
    return d.db != nullptr && !d.dirty;
  }
  const bool dirtyBefore = d.dirty;
  const int begin = d.Exec("BEGIN IMMEDIATE");
  // Only a lock held elsewhere past the busy wait stops it; the writes then meet the same lock
  // one by one, fail, and go to the disk together with the rest at the next Save().
  if (begin != SQLITE_OK) d.LogSqlite("cannot begin a transaction", begin);
  const auto undo = [&d] {
    if (!sqlite3_get_autocommit(d.db)) d.Exec("ROLLBACK");
    d.dirty = true;
  };
  try {
    if (writes) writes();
  } catch (...) {
    // What the writes changed in memory is kept; the disk gets it with the next whole save.
    undo();
    throw;
  }
  if (begin == SQLITE_OK) {
    // A failed write inside it leaves a part on disk: take it back and store everything at once.
    if (d.dirty && !dirtyBefore) {
      undo();
    } else if (const int rc = d.Exec("COMMIT"); rc != SQLITE_OK) {
      d.LogSqlite("cannot commit a transaction", rc);
      undo();
    }
  }
  return d.Rewrite();
}

PrefsStore::~PrefsStore() { impl_->Save(); }

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) { return impl_->Set(key, value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return impl_->Set(key, value); }
bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Set(key, std::string(value));
}
bool PrefsStore::DeleteKey(std::string_view key) { return impl_->Delete(key); }
bool PrefsStore::DeleteAll() { return impl_->Clear(); }

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const Entry* entry = impl_->Find(key);
  const auto* value = entry != nullptr ? std::get_if<std::int32_t>(&entry->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const Entry* entry = impl_->Find(key);
  const auto* value = entry != nullptr ? std::get_if<float>(&entry->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Entry* entry = impl_->Find(key);
  if (const auto* value = entry != nullptr ? std::get_if<std::string>(&entry->second) : nullptr)
    return *value;
  return std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

bool PrefsStore::Save() { return impl_->Save(); }

}  // namespace platform
