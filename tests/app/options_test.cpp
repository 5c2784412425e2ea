/*
 * Passes argument lists, without a program name, to ParseOptions and checks the result. Accepted
 * lists are compared field by field with the parsed options; rejected ones must clear ok and carry
 * a telling fragment in error. Number syntax and the data folder's check against the disk have
 * tests of their own.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using plonq::ParseOptions;

namespace {

TEST(OptionsTest, AcceptsEveryFlagInBothForms) {
  auto r =
      ParseOptions({"--headless", "--autoplay", "--seconds", "30", "--speed=0", "--seed", "7", "--data-dir",
                    "/nonexistent/plonq-x", "--screenshot=s.png", "--mute", "--scale", "1.5"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 30);
  EXPECT_DOUBLE_EQ(r.options.speed, 0);
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "/nonexistent/plonq-x");
  EXPECT_EQ(r.options.screenshot, "s.png");
  EXPECT_TRUE(r.options.mute);
  EXPECT_FLOAT_EQ(r.options.scale, 1.5f);
}

TEST(OptionsTest, RejectsBadInputWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string needle;
  };
  // Speed has a gap in its range: 0 is accepted, but 0.001 is refused because other values start
  // at 0.01. The long seed is all digits yet exceeds 64 bits, so it must fail rather than wrap or
  // saturate. An empty value after "--data-dir=" counts as a missing path.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seconds"}, "needs a number"},
      {{"--seconds", "ten"}, "not 'ten'"},
      {{"--seconds", "0"}, "above 0"},
      {{"--seconds", "nan"}, "needs a number"},
      {{"--speed", "-1"}, "must be 0"},
      {{"--speed", "0.001"}, "between 0.01 and 1000"},
      {{"--speed", "5000"}, "between 0.01 and 1000"},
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

// strtod and strtoull take blanks, signs, exponents, hexadecimal and words; a flag takes digits.
TEST(OptionsTest, NumbersArePlainDecimalText) {
  for (const char* flag : {"--seconds", "--speed", "--scale", "--seed"}) {
    for (const char* text : {"0x10", " 5", "5 ", "+5", "1e3", "inf", ".5", "5.", "", "1,5", "--5"}) {
      auto r = ParseOptions({flag, text});
      EXPECT_FALSE(r.ok) << flag << " '" << text << "'";
      // The shared word "number" matches both wordings, "needs a number" and the seed's "whole
      // number".
      EXPECT_NE(r.error.find("number"), std::string::npos) << r.error;
    }
  }
  EXPECT_FALSE(ParseOptions({"--seed", "1.5"}).ok);
  // Leading zeros do not switch the seed to octal: "0018" is read as decimal 18.
  auto r = ParseOptions({"--seconds", "2.5", "--speed", "0.01", "--scale", "2", "--seed", "0018"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
  EXPECT_DOUBLE_EQ(r.options.speed, 0.01);
  EXPECT_EQ(*r.options.seed, 18u);
}

TEST(OptionsTest, ADataFolderThatIsAFileIsABadFlag) {
  const auto file = std::filesystem::temp_directory_path() / "plonq-options-data-file";
  std::ofstream(file) << "x";
  // The file must still exist during this call, so it is removed only afterwards.
  auto r = ParseOptions({"--data-dir", file.string()});
  std::filesystem::remove(file);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("is not a folder"), std::string::npos) << r.error;
  EXPECT_TRUE(ParseOptions({"--data-dir", "/nonexistent/plonq/new"}).ok) << "a missing folder is made later";
}

}  // namespace
