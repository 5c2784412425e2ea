/*
 * Checks vibration requests, logs them and appends the accepted ones to a history shared by the
 * process. Bad input to either Vibrate gets a warning and no history entry.
 */
#include "platform/android/Vibrator.h"

#include <string>

#include "platform/engine/Log.h"

namespace platform {
namespace {
std::vector<Vibrator::Request>& History() {
  static std::vector<Vibrator::Request> h;
  return h;
}
}  // namespace

void Vibrator::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) {
    Log::Warning("vibrator: ignored a vibration of " + std::to_string(milliseconds) + " ms");
    return;
  }
  Log::Info("vibrator: vibrate " + std::to_string(milliseconds) + " ms");
  History().push_back({Request::Kind::OneShot, {milliseconds}, -1});
}

void Vibrator::Vibrate(const std::vector<int64_t>& patternMs, int repeat) {
  // The repeat value must be -1 or an index into the pattern: with four entries, -1 to 3 pass and
  // 4 is refused. Durations of zero are allowed, negative ones are not.
  bool bad = patternMs.empty() || repeat < -1 || repeat >= static_cast<int>(patternMs.size());
  for (int64_t t : patternMs) bad = bad || t < 0;
  if (bad) {
    Log::Warning("vibrator: ignored a malformed pattern");
    return;
  }
  std::string text;
  for (int64_t t : patternMs) text += (text.empty() ? "" : ",") + std::to_string(t);
  Log::Info("vibrator: pattern [" + text + "] repeat " + std::to_string(repeat));
  History().push_back({Request::Kind::Pattern, patternMs, repeat});
}

void Vibrator::Cancel() {
  Log::Info("vibrator: cancel");
  // A cancel is added as its own entry and earlier ones stay, so a reader can see the order of
  // events.
  History().push_back({Request::Kind::Cancel, {}, -1});
}

const std::vector<Vibrator::Request>& Vibrator::history() { return History(); }
void Vibrator::ClearHistory() { History().clear(); }

}  // namespace platform
