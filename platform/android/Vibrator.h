#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The phone's vibration motor. There is none on the desktop, so each request
// is logged and kept in a history that tests can read.
class Vibrator {
 public:
  struct Request {
    enum class Kind { OneShot, Pattern, Cancel };
    Kind kind = Kind::OneShot;
    std::vector<int64_t> timingsMs;  // one entry for a one-shot
    int repeat = -1;                 // index to repeat the pattern from; -1 plays it once
  };

  static bool hasVibrator() { return true; }
  static void Vibrate(int64_t milliseconds);
  // Alternating off/on durations, starting with a pause.
  static void Vibrate(const std::vector<int64_t>& patternMs, int repeat = -1);
  static void Cancel();

  static const std::vector<Request>& history();
  static void ClearHistory();
};

}  // namespace platform
