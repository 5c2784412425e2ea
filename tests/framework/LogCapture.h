/*
 * Replaces the platform's log sink with one that stores lines, so that tests can count and filter
 * them by level or text. The constructor keeps the sink it replaced and the destructor puts it
 * back. Nested captures must therefore end in the reverse order of their start.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace fwtest {

// Collects everything logged while it lives, instead of printing it.
class LogCapture {
 public:
  struct Line {
    platform::Log::Level level;
    std::string text;
  };

  LogCapture() {
    // The sink holds this object's address, and the text is copied because a view does not own its
    // characters.
    previous_ = platform::Log::SetSink([this](platform::Log::Level l, std::string_view t) {
      lines_.push_back({l, std::string(t)});
    });
  }
  ~LogCapture() { platform::Log::SetSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // Lines that contain `part`.
  int Count(std::string_view part) const {
    // An empty part is found in every line, and a line with several matches counts once.
    int n = 0;
    for (const auto& l : lines_)
      if (l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  int Count(platform::Log::Level level, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  int CountLevel(platform::Log::Level level) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.level == level) ++n;
    return n;
  }
  // Texts of the lines that contain `part`, in order.
  std::vector<std::string> Matching(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }

 private:
  std::vector<Line> lines_;
  platform::Log::Sink previous_;
};

}  // namespace fwtest
