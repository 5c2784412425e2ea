/*
 * Gives a test its own assets and data folders and a record of what was logged, each tied to the
 * lifetime of a local object. TestFolders points the application's global configuration at a new
 * temporary tree and clears the paths again at the end. LogCapture replaces the global log sink
 * with one that stores lines, then puts the old sink back. Because both change global state,
 * nested captures have to end in reverse order of creation.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace plonq_test {

// A fresh assets folder and data folder, made the application's for the
// test's lifetime and removed afterwards.
class TestFolders {
 public:
  TestFolders() {
    // The process id keeps parallel test programs apart and the counter keeps objects within one
    // program apart, as in plonq-svc-4711-0 and plonq-svc-4711-1.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("plonq-svc-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a tree left by an earlier run may carry the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(assets());
    std::filesystem::create_directories(data());
    platform::Application::Configure(
        {"com.plonq.test", "1.2.3", "plonq", data().string(), (root_ / "cache").string(), assets().string()});
  }
  ~TestFolders() {
    platform::Application::Configure({"com.plonq.test", "1.2.3", "plonq", "", "", ""});
    // The error_code overload reports a failed removal here and does not throw, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the folders while the original still uses them.
  TestFolders(const TestFolders&) = delete;
  TestFolders& operator=(const TestFolders&) = delete;

  std::filesystem::path root() const { return root_; }
  std::filesystem::path assets() const { return root_ / "assets"; }
  std::filesystem::path data() const { return root_ / "data"; }

  // Writes a file under the assets folder (or anywhere, given an absolute path).
  void Write(const std::filesystem::path& relative, const std::string& text) const {
    auto p = relative.is_absolute() ? relative : assets() / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. Binary mode keeps line endings as given.
    std::ofstream(p, std::ios::binary) << text;
  }
  // Copies a file of the game's real assets folder into this one.
  void CopyRealAsset(const std::string& relative) const {
    auto to = assets() / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(PLONQ_ASSETS_DIR) / relative, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // A file that cannot be opened gives nullopt, while an empty one gives an empty string.
  std::optional<std::string> ReadData(const std::string& relative) const {
    std::ifstream in(data() / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A missing file and an empty one both give no lines, and a final newline adds no extra empty
  // line.
  std::vector<std::string> DataLines(const std::string& relative) const {
    std::vector<std::string> out;
    std::ifstream in(data() / relative);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

 private:
  std::filesystem::path root_;
};

// Keeps what is logged while it lives.
class LogCapture {
 public:
  struct Line {
    platform::Log::Level level;
    std::string text;
  };
  // The old enabled state is saved before logging is forced on. The sink captures this object, so
  // the destructor has to remove it before lines_ goes away.
  LogCapture() {
    wasEnabled_ = platform::Log::Enabled();
    platform::Log::SetEnabled(true);
    old_ = platform::Log::SetSink([this](platform::Log::Level l, std::string_view m) {
      // The text is copied, as the view may not outlive the call.
      lines_.push_back({l, std::string(m)});
    });
  }
  ~LogCapture() {
    platform::Log::SetSink(std::move(old_));
    platform::Log::SetEnabled(wasEnabled_);
  }
  const std::vector<Line>& lines() const { return lines_; }
  // Counts matching lines, not occurrences: a line that holds the needle twice adds one.
  int Count(std::string_view needle) const {
    int n = 0;
    for (auto& l : lines_) n += l.text.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }
  // Whatever is not Info counts as a problem.
  int Problems() const {
    int n = 0;
    for (auto& l : lines_) n += l.level != platform::Log::Level::Info ? 1 : 0;
    return n;
  }
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  platform::Log::Sink old_;
  bool wasEnabled_ = true;
};

}  // namespace plonq_test
