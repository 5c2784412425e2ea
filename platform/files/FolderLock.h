#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// Holds a data folder for one running game: an exclusive advisory lock on "<folder>/plonq.lock",
// kept until the object goes (or the process ends, however it ends). Two games on one folder would
// each keep their own copy of the saved state and one side's progress would be lost; later code may
// also rely on being the only writer of the folder's files while the lock is held.
class FolderLock {
 public:
  enum class Outcome { Locked, Busy, Error };
  static constexpr const char* kFileName = "plonq.lock";

  // Locked: `lock` holds the folder. Busy: another process holds it. Error: the lock file cannot be
  // made or locked (a read-only folder, for instance). `why` says what happened on Busy and Error.
  static Outcome Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>* lock,
                         std::string* why);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  FolderLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_;
};

}  // namespace platform
