#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

// An engine on a virtual clock plus a log catcher.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldSink_ = platform::Log::SetSink([this](platform::Log::Level level, std::string_view m) {
      if (level != platform::Log::Level::Info) logged.emplace_back(m);
    });
    platform::Tweens::SetDefaultEase(platform::Ease::OutQuad);
  }
  void TearDown() override {
    platform::Time::setTimeScale(1);
    platform::Log::SetSink(oldSink_);
  }
  void Steps(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  platform::Engine engine;
  std::vector<std::string> logged;

 private:
  platform::Log::Sink oldSink_;
};

}  // namespace tweentest
