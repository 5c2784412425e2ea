/*
 * Appends text to a file through one descriptor and keeps a running byte count to decide when to
 * rotate. Both public append methods end in Write, which calls EnsureOpen, then Rotate if the line
 * would cross the limit, then loops until the bytes are out. The stored inode and device identify
 * the file behind the descriptor, so a path that now leads elsewhere is opened afresh.
 */
#include "platform/sdk/JsonlFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace platform {

JsonlFile::~JsonlFile() { Close(); }

void JsonlFile::Close() {
  // Resetting fd_ makes a second Close harmless, such as the destructor's after a failed open.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool JsonlFile::EnsureOpen() {
  struct stat st {};
  // One stat a line keeps the handle honest when something else moved or removed the file.
  if (fd_ >= 0 && ::stat(path_.c_str(), &st) == 0 && st.st_ino == inode_ && st.st_dev == device_) return true;
  Close();
  auto folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty() && !Files::Exists(folder)) Files::MakeDirs(folder);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  if (::fstat(fd_, &st) != 0) {
    Close();
    return false;
  }
  inode_ = st.st_ino;
  device_ = st.st_dev;
  // Starts from the size on disk, so lines from an earlier run count towards the limit.
  size_ = static_cast<std::int64_t>(st.st_size);
  return true;
}

bool JsonlFile::Rotate() {
  // With fd_ cleared, EnsureOpen below has to open the path again, which creates the new file. If
  // the rename fails, the line is not written and the next Write reopens the old file.
  Close();
  if (std::rename(path_.c_str(), rotatedPath().c_str()) != 0) {
    Log::Warning("sdk: cannot rotate " + path_ + ": " + std::strerror(errno));
    return false;
  }
  return EnsureOpen();
}

bool JsonlFile::Append(const nlohmann::json& line) {
  // Replacement characters instead of a failure for text that is not UTF-8.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  return Write(text);
}

bool JsonlFile::AppendLine(std::string_view line) { return Write(line); }

bool JsonlFile::Write(std::string_view text) {
  bool ok = !path_.empty() && EnsureOpen();
  // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte line
  // rotates first. An empty file is not rotated, so a line longer than the limit is still written.
  if (ok && size_ > 0 && size_ + static_cast<std::int64_t>(text.size()) > maxBytes_) ok = Rotate();
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // write may take only part of the text; the loop goes on from the first byte not yet written.
    done += static_cast<std::size_t>(n);
    size_ += n;
  }
  if (!ok && !failing_)
    Log::Error("sdk: cannot append to " + (path_.empty() ? std::string("(no path)") : path_));
  failing_ = !ok;
  return ok;
}

}  // namespace platform
