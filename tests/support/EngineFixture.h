#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"

namespace plonq::test {

// An engine stepped on a virtual clock, with the warnings and errors logged during the test kept in
// `logged`; the time scale goes back to 1 at the end.
class EngineFixture : public ::testing::Test {
 protected:
  void TearDown() override { platform::Time::setTimeScale(1); }
  void Steps(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }

  platform::Engine engine;
  LogCapture log{LogCapture::Level::Warning};
  const std::vector<std::string>& logged = log.texts();
};

}  // namespace plonq::test
