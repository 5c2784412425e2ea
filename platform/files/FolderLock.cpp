#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& folder,
                                        std::unique_ptr<FolderLock>* lock, std::string* why) {
  const std::filesystem::path path = folder / kFileName;
  const auto fail = [&](Outcome outcome, std::string text) {
    if (why) *why = std::move(text);
    return outcome;
  };
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Outcome::Error, "cannot create " + path.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    // The holder wrote its process id; it only makes the message more useful.
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    if (error != EWOULDBLOCK)
      return fail(Outcome::Error, "cannot lock " + path.string() + ": " + std::strerror(error));
    std::string holder = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return fail(Outcome::Busy, "the data folder " + folder.string() + " is in use by another game" +
                                   (holder.empty() ? std::string() : " (process " + holder + ")"));
  }
  // The process id only serves the message a second game shows; the lock holds without it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
  }
  if (lock) {
    lock->reset(new FolderLock(path, fd));
  } else {
    ::close(fd);
  }
  return Outcome::Locked;
}

FolderLock::~FolderLock() {
  // The file stays: a game that opened it just before a removal would lock a file nobody else sees.
  ::close(fd_);
}

}  // namespace platform
