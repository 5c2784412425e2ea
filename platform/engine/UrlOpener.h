#pragma once
#include <functional>
#include <string>

namespace platform {

// Hands an address ("mailto:...", "https://...") to the desktop's opener. The opener runs directly
// with the address as its one argument, never through a shell, so no character of the address can
// become a command.
class UrlOpener {
 public:
  // False (and a log) when the desktop has no opener or it cannot be started. It does not wait.
  static bool Open(const std::string& url);
  // Tests replace the opener; null puts the desktop's back.
  static void SetOpenerForTest(std::function<bool(const std::string&)> opener);
};

}  // namespace platform
