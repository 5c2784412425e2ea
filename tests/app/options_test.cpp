#include <gtest/gtest.h>

#include "app/Options.h"

using plonq::ParseOptions;

namespace {

TEST(OptionsTest, AcceptsEveryFlagInBothForms) {
  auto r = ParseOptions({"--headless", "--autoplay", "--seconds", "30", "--speed=0", "--seed", "7", "--data-dir",
                         "/tmp/x", "--screenshot=s.png", "--mute", "--scale", "1.5"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 30);
  EXPECT_DOUBLE_EQ(r.options.speed, 0);
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.screenshot, "s.png");
  EXPECT_TRUE(r.options.mute);
  EXPECT_FLOAT_EQ(r.options.scale, 1.5f);
}

TEST(OptionsTest, RejectsBadInputWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string needle;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seconds"}, "needs a number"},
      {{"--seconds", "ten"}, "not 'ten'"},
      {{"--seconds", "0"}, "above 0"},
      {{"--seconds", "nan"}, "needs a number"},
      {{"--speed", "-1"}, "0 or more"},
      {{"--seed", "-3"}, "whole number"},
      {{"--seed", "99999999999999999999999"}, "whole number"},
      {{"--scale", "100"}, "between"},
      {{"--data-dir"}, "needs a path"},
      {{"--data-dir="}, "needs a path"},
      {{"--headless=yes"}, "takes no value"},
      {{"headless"}, "unknown option"},
  };
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}

}  // namespace
