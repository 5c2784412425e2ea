#pragma once
#include <string>

namespace platform {

// The system clipboard while a window is open (SDL's video system is up); otherwise, headless, a
// clipboard of this process only, so the game behaves the same and tests can read it.
class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();
};

}  // namespace platform
