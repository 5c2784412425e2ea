#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The engine's console log: standard error, one switch for all of it, and a
// sink that tests can replace to read what was logged.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view message) { Write(Level::Info, message); }
  static void Warning(std::string_view message) { Write(Level::Warning, message); }
  static void Error(std::string_view message) { Write(Level::Error, message); }
  static void Write(Level level, std::string_view message);

  // The switch of the whole console log.
  static void SetEnabled(bool on);
  static bool Enabled();

  // Replaces the output; an empty sink restores standard error. Returns the old one.
  static Sink SetSink(Sink sink);
};

}  // namespace platform
