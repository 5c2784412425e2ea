#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace plonq::test {

// Collects what is logged while it lives, instead of printing it, with the log switched on; the old
// sink and switch come back at the end. Lines below `floor` are dropped.
class LogCapture {
 public:
  using Level = platform::Log::Level;
  struct Line {
    Level level;
    std::string text;
  };

  explicit LogCapture(Level floor = Level::Info) : floor_(floor), wasEnabled_(platform::Log::Enabled()) {
    platform::Log::SetEnabled(true);
    previous_ = platform::Log::SetSink([this](Level level, std::string_view text) {
      if (level < floor_) return;
      lines_.push_back({level, std::string(text)});
      texts_.emplace_back(text);
    });
  }
  ~LogCapture() { Stop(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Ends the capture early; what it collected stays readable.
  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    platform::Log::SetSink(std::move(previous_));
    platform::Log::SetEnabled(wasEnabled_);
  }

  const std::vector<Line>& lines() const { return lines_; }
  // The same lines' texts alone, in order; the reference stays valid while the capture lives.
  const std::vector<std::string>& texts() const { return texts_; }
  void Clear() {
    lines_.clear();
    texts_.clear();
  }

  // Lines that contain `part` (of one level).
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_) n += l.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  int Count(Level level, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level && l.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  int CountLevel(Level level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
  }
  // Warnings and errors.
  int Problems() const {
    int n = 0;
    for (const auto& l : lines_) n += l.level != Level::Info ? 1 : 0;
    return n;
  }
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  // Texts of the lines that contain `part`, in order.
  std::vector<std::string> Matching(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }
  // Every text run together, to search across line ends too.
  std::string Joined() const {
    std::string out;
    for (const auto& t : texts_) out += t;
    return out;
  }

 private:
  Level floor_;
  bool wasEnabled_;
  bool stopped_ = false;
  std::vector<Line> lines_;
  std::vector<std::string> texts_;
  platform::Log::Sink previous_;
};

}  // namespace plonq::test
