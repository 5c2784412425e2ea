#include "platform/render/TextInput.h"

namespace platform {
namespace {
struct State {
  TextInput::Receiver receiver;
  int token = 0;
  bool active = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int TextInput::Begin(Receiver receiver) {
  State& s = S();
  s.receiver = std::move(receiver);
  s.active = true;
  return ++s.token;
}

void TextInput::End(int token) {
  State& s = S();
  if (!s.active || token != s.token) return;
  s.active = false;
  s.receiver = {};
}

bool TextInput::active() { return S().active; }

// Each call copies the callback first: a receiver may end the session (and
// so destroy itself) from inside its own call.
void TextInput::DeliverText(const std::string& utf8) {
  if (!S().active || utf8.empty()) return;
  auto fn = S().receiver.onText;
  if (fn) fn(utf8);
}

void TextInput::DeliverBackspace() {
  if (!S().active) return;
  auto fn = S().receiver.onBackspace;
  if (fn) fn();
}

void TextInput::DeliverSubmit() {
  if (!S().active) return;
  auto fn = S().receiver.onSubmit;
  if (fn) fn();
}

}  // namespace platform
