// Big numbers and their compact text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "helpers/zell/big/BigDouble.h"
#include "helpers/zell/big/BigString.h"

namespace {

using Zell::BigDouble;
using Zell::BigString;

// Tests BigDouble, a number kept as a numerator times ten to a 64-bit exponent, and BigString,
// which turns it into a short text with a unit. Values from create, Parse and the arithmetic are
// expected with a numerator from 1 up to 10, while the two-field constructor stores what it gets.
// Zero, infinity and NaN cannot be scaled into that range and have their own cases. BigString
// picks its unit from the exponent, first from a list of names and beyond that from generated
// letters.
TEST(BigDouble, CreateNormalizes) {
  auto a = BigDouble::create(0.05);
  EXPECT_DOUBLE_EQ(a.numerator, 5);
  EXPECT_EQ(a.exponent, -2);
  auto b = BigDouble::create(12345);
  EXPECT_DOUBLE_EQ(b.numerator, 1.2345);
  EXPECT_EQ(b.exponent, 4);
  EXPECT_EQ(BigDouble::create(0), BigDouble::ZERO);
  EXPECT_EQ(BigDouble::ZERO.exponent, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(BigDouble(3.0, 7).exponent, 7);  // two fields: as given
  BigDouble raw(42.0, 0);
  EXPECT_DOUBLE_EQ(raw.numerator, 42);
  auto p = BigDouble::Parse("1.5E+20");
  EXPECT_DOUBLE_EQ(p.numerator, 1.5);
  EXPECT_EQ(p.exponent, 20);
  EXPECT_EQ(BigDouble::Parse("250").exponent, 2);
  // Unreadable text yields zero and does not throw.
  EXPECT_EQ(BigDouble::Parse("x1"), BigDouble::ZERO);
}

TEST(BigDouble, Arithmetic) {
  // The exponents differ by 3, so 5 counts as 0.005 next to the 1.
  const BigDouble sum = BigDouble::Parse("1E+3") + BigDouble::Parse("5E+0");
  EXPECT_DOUBLE_EQ(sum.numerator, 1.005);
  EXPECT_EQ(sum.exponent, 3);
  const BigDouble x = BigDouble::Parse("7.5E+300");
  EXPECT_EQ(x - x, BigDouble::ZERO);
  // Zero carries the lowest int64 exponent, and 300 minus that overflows, so the gap between
  // exponents cannot be used as it is when one side is zero.
  EXPECT_EQ(x + BigDouble::ZERO, x);
  EXPECT_EQ(BigDouble::ZERO + x, x);
  // 7.5 * 2 = 15 with exponent 300 + 400 = 700, normalised to 1.5 and 701.
  const BigDouble prod = x * BigDouble::Parse("2E+400");
  EXPECT_DOUBLE_EQ(prod.numerator, 1.5);
  EXPECT_EQ(prod.exponent, 701);
  const BigDouble q = BigDouble(3.0) / BigDouble(4.0);
  EXPECT_DOUBLE_EQ(q.numerator, 7.5);
  EXPECT_EQ(q.exponent, -1);
  // A tiny addend far below the bigger one disappears.
  EXPECT_EQ(x + BigDouble(1.0), x);

  EXPECT_TRUE(BigDouble(200.0) > BigDouble(30.0));
  // The sign must decide before the exponent: -200 has the larger exponent, 2 against 1, and is
  // still the smaller number.
  EXPECT_TRUE(BigDouble(-200.0) < BigDouble(30.0));
  EXPECT_TRUE(BigDouble(5.0) >= BigDouble(5.0));
  EXPECT_EQ(BigDouble(5.0).CompareTo(BigDouble(5.0)), 0);
  EXPECT_EQ(BigDouble(6.0).CompareTo(BigDouble(5.0)), 1);
  EXPECT_EQ(BigDouble::Max(BigDouble(1.0), BigDouble(9.0)), BigDouble(9.0));

  // The exponent 3 is odd and cannot simply be halved: the root is 31.6, so 3.16 with exponent 1.
  const BigDouble sq = BigDouble(1000.0).Sqrt();
  EXPECT_NEAR(sq.numerator, 3.16227766, 1e-6);
  EXPECT_EQ(sq.exponent, 1);
  const BigDouble p = BigDouble(100.0).Pow(3);
  EXPECT_NEAR(p.numerator, 1, 1e-5);
  EXPECT_EQ(p.exponent, 6);
  // 9^400 overflows a float: the power is taken as a square of halves.
  const BigDouble big = BigDouble(9.0).Pow(400);
  // Compared as logarithms because 9^400, about 10^381.7, is beyond a double as well.
  EXPECT_NEAR(static_cast<double>(big.exponent) + std::log10(big.numerator), 400 * std::log10(9.0), 1e-3);
  // The half goes up to 1.3 here, while BigString below rounds halves to even.
  EXPECT_DOUBLE_EQ(BigDouble(1.25).Round(1).numerator, 1.3);
  EXPECT_EQ(BigDouble(1234.5).RoundSmall().numerator, 1.235);
}

TEST(BigDouble, InfiniteValuesReturn) {
  // Dividing infinity by ten never brings it below 10, so a normalising loop without a check for
  // it would not end.
  const BigDouble inf = BigDouble(1.0) / BigDouble::ZERO;
  EXPECT_TRUE(std::isinf(inf.numerator));
  const BigDouble nan = BigDouble::ZERO / BigDouble::ZERO;
  EXPECT_TRUE(std::isnan(nan.numerator));
  // The two-field constructor keeps 1e308 in the numerator, so this sum overflows the double
  // itself.
  const BigDouble over = BigDouble(1e308, 0) + BigDouble(1e308, 0);
  EXPECT_TRUE(std::isinf(over.numerator));
  EXPECT_TRUE(std::isinf(BigDouble::create(std::numeric_limits<double>::infinity()).numerator));
  EXPECT_TRUE(std::isinf((inf * BigDouble(2.0)).numerator));
  EXPECT_TRUE(std::isinf(inf.Pow(2).numerator));
}

TEST(BigDouble, Texts) {
  EXPECT_EQ(BigDouble::ZERO.ToString(), "0");
  EXPECT_EQ(BigDouble(1500.0).ToString(), "1500");
  EXPECT_EQ(BigDouble::Parse("1.5E+40").ToString(), "1.5E+40");
  EXPECT_EQ(BigDouble::Parse("2E-40").ToString(), "2E-40");
}

TEST(BigString, CompactTexts) {
  EXPECT_EQ(BigString::names().size(), 31u);
  EXPECT_EQ(BigString::names()[30], "zz");
  EXPECT_EQ(BigString::ToString(BigDouble::Parse("1.5E+3")), "1.50K");
  EXPECT_EQ(BigString::ToString(BigDouble::Parse("2.5E+4")), "25.0K");
  EXPECT_EQ(BigString::ToString(BigDouble(123.0)), "123");
  EXPECT_EQ(BigString::ToString(BigDouble::Parse("1.5E+96")), "1.50Ab");
  // A name covers three exponents: 92 = 3 * 30 + 2 gives names()[30] and two more digits before
  // the point, so 456. From exponent 93 the generated letters take over, which makes 96 the second
  // of them, "Ab".
  EXPECT_EQ(BigString::ToString(BigDouble::Parse("4.56E+92")), "456zz");
  EXPECT_EQ(BigString::ToString(BigDouble::ZERO), "0");
  EXPECT_EQ(BigString::ToString(BigDouble(0.5)), "0.0");
  EXPECT_EQ(BigString::ToString(BigDouble::Parse("1.125E+3")), "1.12K");  // half to even

  const auto letters = [](int64_t n) {
    // The last letter runs fastest. 26 steps move the letter before it, so 25 is "Az" and 26 is
    // "Ba"; 26 * 26 = 676 steps use up the pairs and a third letter starts.
    return BigString::doubleLetterCurrency(BigString::maxExponent + 3 * n);
  };
  EXPECT_EQ(letters(0), "Aa");
  EXPECT_EQ(letters(25), "Az");
  EXPECT_EQ(letters(26), "Ba");
  EXPECT_EQ(letters(675), "Zz");
  EXPECT_EQ(letters(676), "AAa");
}

}  // namespace
