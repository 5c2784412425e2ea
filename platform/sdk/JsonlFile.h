#pragma once
#include <sys/types.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// A file of one JSON object per line, kept open for appending. Each Append writes one whole line in
// one write, so a crash or kill loses at most the line being written and never the ones before it.
// Past `maxBytes` the file is rotated: it becomes "<path>.1" (replacing the one before) and a new
// file starts, so the two together never hold much more than twice the limit.
class JsonlFile {
 public:
  // A few hours of play of the busiest writer, the analytics.
  static constexpr std::int64_t kDefaultMaxBytes = 8 * 1024 * 1024;

  explicit JsonlFile(std::string path, std::int64_t maxBytes = kDefaultMaxBytes)
      : path_(std::move(path)), maxBytes_(maxBytes) {}
  ~JsonlFile();
  JsonlFile(const JsonlFile&) = delete;
  JsonlFile& operator=(const JsonlFile&) = delete;

  const std::string& path() const { return path_; }
  std::string rotatedPath() const { return path_ + ".1"; }
  // False (logged once until a write succeeds again) when it cannot be written.
  bool Append(const nlohmann::json& line);
  // A line already made: one JSON text followed by its line break.
  bool AppendLine(std::string_view line);

 private:
  // Opens the file unless the open handle still names it (it may have been moved or removed).
  bool EnsureOpen();
  void Close();
  bool Rotate();

  bool Write(std::string_view line);
  std::string path_;
  std::int64_t maxBytes_;
  int fd_ = -1;
  ino_t inode_ = 0;
  dev_t device_ = 0;
  std::int64_t size_ = 0;
  bool failing_ = false;
};

}  // namespace platform
