/*
 * Sends each message to the installed sink or, without one, to standard error with a level prefix;
 * the switch silences both.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {
bool g_enabled = true;
Log::Sink g_sink;

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Log::Write(Level level, std::string_view message) {
  if (!g_enabled) return;
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }

Log::Sink Log::SetSink(Sink sink) { return std::exchange(g_sink, std::move(sink)); }

}  // namespace platform
