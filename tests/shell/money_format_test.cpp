/*
 * Checks the text forms of money and coin amounts. A table of cases sets the global
 * I18NManager::area, passes an amount in thousandths of a dollar to four LocMoney formatters and
 * compares the results with literal strings. The area is shared by the whole process, so the
 * fixture puts it back to OTHER after each case. The rate and digit-grouping tests set no area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "shell/I18NManager.h"
#include "shell/LocMoney.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

class MoneyFormatTest : public ::testing::Test {
 protected:
  // Runs after a failed test too, so the area chosen by one case cannot leak into the next. It
  // sets a fixed value and does not restore what was there before.
  ~MoneyFormatTest() override { I18NManager::area = Area::OTHER; }
};

struct FormatCase {
  Area area;
  // Thousandths of a dollar: 1500 is $1.50.
  int64_t money;
  const char* plain;        // MoneyFormat
  const char* logo;         // MoneyFormatWithLogo
  // Expected to be the same text in each area for the same amount, unlike the plain form.
  const char* dollars;      // MoneyFormat1
  const char* dollarsLogo;  // MoneyFormatWithLogo1
};

class MoneyFormatTable : public MoneyFormatTest, public ::testing::WithParamInterface<FormatCase> {};

// The area must be set before the calls, because the formatters take just the amount and read the
// area from the global.
TEST_P(MoneyFormatTable, EachVariantShowsTheAreaForm) {
  const FormatCase& c = GetParam();
  I18NManager::area = c.area;
  EXPECT_EQ(LocMoney::MoneyFormat(c.money), c.plain);
  EXPECT_EQ(LocMoney::MoneyFormatWithLogo(c.money), c.logo);
  EXPECT_EQ(LocMoney::MoneyFormat1(c.money), c.dollars);
  EXPECT_EQ(LocMoney::MoneyFormatWithLogo1(c.money), c.dollarsLogo);
}

// The PHP row with -1234 shows both scales: -1234 / 100 gives -12.34 exactly, while the dollar
// form is -1.234 and rounds to -1.23. The minus sign stands after the dollar sign, and -4 rounds
// to zero and loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Areas, MoneyFormatTable,
    ::testing::Values(
        // Zero is 0.00 everywhere.
        FormatCase{Area::USD, 0, "0.00", "$0.00", "0.00", "$0.00"},
        FormatCase{Area::PHP, 0, "0.00", "$0.00", "0.00", "$0.00"},
        FormatCase{Area::RP, 0, "0.00", "$0.00", "0.00", "$0.00"},
        FormatCase{Area::OTHER, 0, "0.00", "$0.00", "0.00", "$0.00"},
        // Outside the dollar area an amount shows ten times its dollar value; the "1" forms never do.
        FormatCase{Area::USD, 1500, "1.50", "$1.50", "1.50", "$1.50"},
        FormatCase{Area::PHP, 1500, "15.00", "$15.00", "1.50", "$1.50"},
        FormatCase{Area::RP, 1500, "15.00", "$15.00", "1.50", "$1.50"},
        FormatCase{Area::OTHER, 1500, "15.00", "$15.00", "1.50", "$1.50"},
        // Thousandths round half away from zero in the dollar forms.
        FormatCase{Area::USD, 1005, "1.01", "$1.01", "1.01", "$1.01"},
        FormatCase{Area::USD, 1004, "1.00", "$1.00", "1.00", "$1.00"},
        FormatCase{Area::USD, -1005, "-1.01", "$-1.01", "-1.01", "$-1.01"},
        FormatCase{Area::USD, -4, "0.00", "$0.00", "0.00", "$0.00"},
        FormatCase{Area::PHP, -1234, "-12.34", "$-12.34", "-1.23", "$-1.23"},
        // Above about $16,700 a 32-bit float would lose the cents.
        FormatCase{Area::USD, 16700005, "16700.01", "$16700.01", "16700.01", "$16700.01"},
        FormatCase{Area::USD, 123456789012, "123456789.01", "$123456789.01", "123456789.01", "$123456789.01"},
        FormatCase{Area::RP, 9007199254740993, "90071992547409.93", "$90071992547409.93", "9007199254740.99",
                   "$9007199254740.99"},
        // The 64-bit ends do not overflow.
        FormatCase{Area::PHP, std::numeric_limits<int64_t>::max(), "92233720368547758.07",
                   "$92233720368547758.07", "9223372036854775.81", "$9223372036854775.81"},
        FormatCase{Area::PHP, std::numeric_limits<int64_t>::min(), "-92233720368547758.08",
                   "$-92233720368547758.08", "-9223372036854775.81", "$-9223372036854775.81"}));

// MoneyRate yields a float, so the comparison allows for float rounding.
TEST_F(MoneyFormatTest, RateIsThousandths) {
  EXPECT_FLOAT_EQ(LocMoney::MoneyRate(2500), 2.5f);
  EXPECT_FLOAT_EQ(LocMoney::MoneyRate(-500), -0.5f);
  EXPECT_FLOAT_EQ(LocMoney::MoneyRate(0), 0.0f);
}

// The coin counter's grouping: separators only between full groups, the sign outside them, and the
// 64-bit ends whole.
TEST(CoinCountFormat, GroupsDigitsInThrees) {
  // The minimum has no positive counterpart in 64 bits, so code that simply negates a negative
  // value before grouping would overflow on the last row.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-123456, "-123,456"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  // The value is printed on failure because all rows share this one line.
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatN0(value), text) << value;
}

}  // namespace
}  // namespace Plonq
