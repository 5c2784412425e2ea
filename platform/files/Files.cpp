/*
 * Reads, writes, moves and lists files, with file system failures returned as false or nullopt and
 * usually logged as a warning. AtomicWrite() fills a temporary file beside the target and renames
 * it into place, so a reader sees either the old content or the new, not a mix. Move() falls back
 * on ReadFile(), AtomicWrite() and Remove(), in that order, when a rename cannot cross file
 * systems.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/engine/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

void LogFailure(std::string_view what, const fs::path& path, std::string_view why) {
  std::string message = "files: ";
  message += what;
  message += " '";
  message += path.string();
  message += "': ";
  message += why;
  Log::Warning(message);
}

void LogErrno(std::string_view what, const fs::path& path, int error) {
  LogFailure(what, path, std::strerror(error));
}

// Closes on every path out of AtomicWrite.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then it could belong to another open file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Close errors matter for writes (some file systems report a failed write only here).
  int Close() {
    const int result = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close the number again.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// One write may take only part of the bytes: if 4 of 10 are written, the next round starts at the
// fifth. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int FsyncRetrying(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A name no other writer in this or another process picks: pid plus a counter.
fs::path TemporaryNameFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  // For "save.json" in process 42 the first name is ".save.json.tmp-42-0". It stays in the
  // target's folder because rename works only within one file system.
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

}  // namespace

bool Files::AtomicWrite(const fs::path& path, std::string_view bytes) {
  constexpr std::string_view what = "cannot write";
  // True for an empty path and for one that ends in a slash.
  if (path.filename().empty()) {
    LogFailure(what, path, "not a file name");
    return false;
  }
  const fs::path temporary = TemporaryNameFor(path);
  // O_EXCL makes the open fail if the name already exists instead of writing into that file, and
  // O_CLOEXEC keeps the descriptor out of programs the game starts.
  Fd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    LogErrno(what, path, errno);
    return false;
  }
  // Takes the error by value because logging, close and unlink may all change errno. After a
  // failed Close() the descriptor is already -1 and is not closed again.
  const auto abandon = [&](int error) {
    LogErrno(what, path, error);
    if (file.get() >= 0) file.Close();
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(file.get(), bytes)) return abandon(errno);
  // The bytes must reach the disk before the rename; otherwise a crash could leave the final name
  // on a file with missing content.
  if (FsyncRetrying(file.get()) != 0) return abandon(errno);
  if (file.Close() != 0) return abandon(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon(errno);

  // The rename itself is only durable once the folder is on disk.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // False from here on does not mean the old file is still there: the rename is done, and only its
  // survival of a crash is in doubt.
  if (dir.get() < 0) {
    LogErrno("cannot flush the folder of", path, errno);
    return false;
  }
  // Some file systems cannot flush folders at all; there is nothing more to do on those.
  if (FsyncRetrying(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    LogErrno("cannot flush the folder of", path, errno);
    return false;
  }
  return true;
}

std::optional<std::string> Files::ReadFile(const fs::path& path) {
  Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    // A missing file is an ordinary answer, not worth a warning.
    if (errno != ENOENT) LogErrno("cannot read", path, errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    LogErrno("cannot read", path, errno);
    return std::nullopt;
  }
  // A folder can be opened read-only and would fail only at the first read, so it is caught here
  // with a clearer message.
  if (S_ISDIR(info.st_mode)) {
    LogFailure("cannot read", path, "is a folder");
    return std::nullopt;
  }
  std::string content;
  // The size is only a hint. The loop reads until the end of the file, so one that grows or
  // reports size 0 is still read whole.
  if (info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      LogErrno("cannot read", path, errno);
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

bool Files::Exists(const fs::path& path) {
  std::error_code error;
  // Links are not followed, so a link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(path, error));
}

bool Files::Remove(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  // Removing a path that does not exist sets no error, so it counts as success.
  if (error) {
    LogFailure("cannot remove", path, error.message());
    return false;
  }
  return true;
}

bool Files::Move(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) {
    LogErrno("cannot move", from, errno);
    return false;
  }
  // Another file system: copy safely, then drop the original only once the copy is on disk.
  std::error_code error;
  if (!fs::is_regular_file(from, error)) {
    LogFailure("cannot move", from, "only files move between file systems");
    return false;
  }
  std::optional<std::string> content = ReadFile(from);
  if (!content || !AtomicWrite(to, *content)) {
    LogFailure("cannot move", from, "copy to '" + to.string() + "' failed");
    return false;
  }
  // If this fails the result is false although the copy at the new place is complete, so both
  // files exist.
  return Remove(from);
}

// Only picks a name and creates nothing. The side suffixes are tested too, so files kept beside
// the main one can take the same new base name. For "save.db" and a stamp S the tries are
// "save.db.bad-S", then "save.db.bad-S-2", and so on.
fs::path Files::DamagedCopyPath(const fs::path& file, const std::vector<std::string>& sideSuffixes) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // UTC, so a change of time zone or daylight saving does not make the stamps jump back.
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = file.string() + ".bad-" + stamp;
  const auto taken = [&sideSuffixes](const std::string& name) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(name, error))) return true;
    return std::any_of(sideSuffixes.begin(), sideSuffixes.end(), [&](const std::string& suffix) {
      std::error_code e;
      return fs::exists(fs::symlink_status(name + suffix, e));
    });
  };
  std::string name = base;
  for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::optional<std::vector<std::string>> Files::ListDir(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  std::vector<std::string> names;
  // A failed increment ends the loop through error, and the names gathered so far are dropped, so
  // a caller does not take a partial list for a full one.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    LogFailure("cannot list", folder, error.message());
    return std::nullopt;
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::MakeDirs(const fs::path& folder) {
  std::error_code error;
  // The return value is not used because it is also false when the folder already exists, which
  // counts as success here.
  fs::create_directories(folder, error);
  if (error) {
    LogFailure("cannot create folder", folder, error.message());
    return false;
  }
  // create_directories succeeds quietly on an existing file in some library versions.
  if (!fs::is_directory(folder, error)) {
    LogFailure("cannot create folder", folder, "a file of that name is in the way");
    return false;
  }
  return true;
}

}  // namespace platform
