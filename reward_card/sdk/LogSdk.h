#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"

namespace Quenbrook::Sdk::Base {

// The reward-card SDK's logger: its own switch (off until the game turns it on) and an optional
// on-screen field that collects the errors. Nothing reaches the console or the field while the
// switch is off, so the device id and the deciphered replies stay out of a release log.
class LogSdk {
 public:
  static inline bool showLog = false;
  // The test panel's log field; errors are appended to it.
  static inline platform::Ref<platform::InputField> logIf;

  static bool IsLogOn() { return showLog; }
  static void IsLogOn(bool on) { showLog = on; }

  static void Log(std::string_view msg);
  static void Log(std::string_view msg, const void* context);
  static void LogWarning(std::string_view msg);
  static void LogException(std::string_view msg);
  static void LogError(std::string_view msg);
  static void LogError(std::string_view msg, const void* context);

  // Longer errors are cut to this many characters in the field (the console gets them whole).
  static constexpr std::size_t kFieldLimit = 500;
  static constexpr std::size_t kFieldCut = 100;
};

}  // namespace Quenbrook::Sdk::Base

namespace Quenbrook::Sdk::Gift {
using Base::LogSdk;
}  // namespace Quenbrook::Sdk::Gift
