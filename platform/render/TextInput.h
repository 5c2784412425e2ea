#pragma once
#include <functional>
#include <string>

namespace platform {

// Typed text for the focused input field. A field calls Begin when it gains
// focus and End (with its token) when it loses it; the window turns the
// platform's text input on while a receiver is set, and delivers text,
// backspace and enter here. Tests call the Deliver functions directly.
class TextInput {
 public:
  struct Receiver {
    std::function<void(const std::string& utf8)> onText;
    std::function<void()> onBackspace;
    std::function<void()> onSubmit;
  };
  // Replaces any earlier receiver; returns its token.
  static int Begin(Receiver receiver);
  // Ends the session only if `token` is still the current one.
  static void End(int token);
  static bool active();

  static void DeliverText(const std::string& utf8);
  static void DeliverBackspace();
  static void DeliverSubmit();
};

}  // namespace platform
