/*
 * Gives tests a clean preference store, a settable day and a record of what was logged. The store
 * and the hooks are shared through globals, so set-up installs them and tear-down takes them out
 * again.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/PlayerStateHooks.h"

namespace pstest {

// A fresh in-memory preference store in the context and empty hooks, with the board's day fixed at
// `boardDay` (change it to move "today").
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    // The day hook holds `this`, so it must go before the fixture does.
    Plonq::PlayerStateHooks::Reset();
    platform::Context::Remove<platform::PrefsStore>();
  }
  // Can be called again within a test for an empty store; `store` then points to the new one.
  void Fresh() {
    store = platform::Context::Set(platform::PrefsStore::OpenInMemory());
    Plonq::PlayerStateHooks::Reset();
    // Reads `boardDay` at each call, so a later change needs no new hook.
    Plonq::PlayerStateHooks::Current().serverDateTime = [this] { return boardDay; };
  }

  platform::PrefsStore* store = nullptr;
  std::string boardDay = "2027-03-04";
};

// Collects the log while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = platform::Log::SetSink([this](platform::Log::Level level, std::string_view text) {
      // Copies the text, as the view need not outlive the call.
      lines.emplace_back(level, std::string(text));
    });
  }
  // Nested captures must end in reverse order to restore the right sink.
  ~LogCapture() { platform::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Has(platform::Log::Level level, const std::string& part) const {
    for (const auto& [l, t] : lines)
      if (l == level && t.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::pair<platform::Log::Level, std::string>> lines;

 private:
  platform::Log::Sink previous_;
};

}  // namespace pstest
