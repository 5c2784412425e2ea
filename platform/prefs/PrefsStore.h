#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The game's key-value preferences: ints, floats and strings under string keys, kept in an SQLite file.
// Reads come from memory and cost a hash lookup. Every write is committed before the setter returns, so
// a crash or kill of the game afterwards cannot lose it; Save() also syncs the disk, so that a power cut
// cannot take it either. A getter asking for another type than the one
// stored returns its default. Keys and values may hold any bytes.
// A store holds its file's lock from Open to its destruction: a second store on the same file (in this
// process or another) does not open while the first lives. Use it from one thread.
class PrefsStore {
 public:
  // Opens or creates the store at `path`, creating missing parent folders, and makes one real write to
  // be sure it can be written. A file that is not a sound database (or an empty one over a write-ahead
  // log that holds data) is moved aside, with its side files, to a damaged-copy name of its own
  // (Files::DamagedCopyPath) and the store starts empty. Nullptr (with the reason logged) when no
  // writable store can be had there: the file is locked, read-only, or the folder unusable.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& path);
  // A store that lives in memory only; for tests and as a fallback when Open fails. Open(":memory:")
  // gives the same.
  static std::unique_ptr<PrefsStore> OpenInMemory();

  // Tries Save() once more if writes are still outstanding.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Setters and deleters change the value seen by getters at once, even when the disk write fails;
  // they return whether the change reached the disk. Failed changes are written by the next Save().
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // Runs `writes` (calls of this store's setters and deleters) as one transaction: a crash or kill
  // of the game before it returns leaves the disk with none of them, after it with all of them.
  // Getters see each change at once, as always. A write that fails inside it makes the whole set of
  // preferences be stored again in one transaction, now or by the next Save(). A transaction inside
  // another joins the outer one. True when the disk holds all the writes.
  bool Transaction(const std::function<void()>& writes);

  // After a failed write it first stores the whole current set of preferences in one transaction.
  // Then syncs the disk. True when the disk now holds what memory does.
  bool Save();

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
