#pragma once
#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace tweentest {

// An engine on a virtual clock plus a log catcher, with the tweens' default ease set.
class TweenTest : public plonq::test::EngineFixture {
 protected:
  void SetUp() override { platform::Tweens::SetDefaultEase(platform::Ease::OutQuad); }
};

}  // namespace tweentest
