/*
 * Checks how stored text, calendar parts, Unix seconds and the time server's JSON turn into date
 * values, and which input yields an empty result instead. Parsing and arithmetic do not involve a
 * time zone, while conversion from Unix seconds follows the zone of the process. That zone is UTC
 * for the tests, except where one swaps it for the length of its own body.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "player_state/DateTime.h"
#include "player_state/ServerDateTime.h"

namespace pstest {
namespace {
using Plonq::DateTime;

TEST(DateTimeText, ReadsTheThreeStoredFormsAndWritesTheFullOne) {
  struct Case {
    const char* text;
    const char* stored;
  };
  for (const Case& c :
       {Case{"2027-03-04", "2027-03-04 00:00:00"}, Case{"2027-03-04 13:05", "2027-03-04 13:05:00"},
        Case{"2027-03-04 13:05:59", "2027-03-04 13:05:59"},
        Case{"2028-02-29 23:59:59", "2028-02-29 23:59:59"},
        Case{"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
        Case{"9999-12-31 23:59:59", "9999-12-31 23:59:59"}}) {
    SCOPED_TRACE(c.text);
    auto t = DateTime::Parse(c.text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToString(), c.stored);
    EXPECT_EQ(DateTime::Parse(t->ToString()), t) << "the stored form reads back as the same value";
  }
}

// The texts fail for different reasons: wrong field widths or separators, fields out of range such
// as 29 February in 2027 (not a leap year) or hour 24, and blanks around a good date. The last one
// has full-width digits, which are not ASCII digits.
TEST(DateTimeText, RefusesTextOfAnyOtherShape) {
  for (const char* text :
       {"", "2027-3-04", "2027-03-4", "2027/03/04", "2027-03-04T13:05", "2027-03-04 13:05:5", "2027-03-04 13",
        "2027-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-03-04 24:00", "2027-03-04 12:60",
        "2027-03-04 12:00:60", "0000-01-01", " 2027-03-04", "2027-03-04 ", "3/4/2027 1:05:00 PM",
        "２０２７-03-04"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::Parse(text));
  }
}

TEST(DateTimeText, DayMinuteAndTimeOfDayForms) {
  const DateTime t = *DateTime::FromParts(2027, 1, 2, 3, 4, 5);
  EXPECT_EQ(t.DayText(), "2027-01-02");
  EXPECT_EQ(t.MinuteText(), "2027-01-02 03:04");
  EXPECT_EQ(t.TimeOfDayText(), "03:04:05");
  EXPECT_EQ(t.Date().ToString(), "2027-01-02 00:00:00");
  EXPECT_EQ(DateTime().ToString(), "0001-01-01 00:00:00");
  EXPECT_LT(DateTime::MinValue(), t);
}

TEST(DateTimeArithmetic, CountsSecondsAcrossMonthsAndLeapDays) {
  const DateTime a = *DateTime::FromParts(2028, 2, 28, 23, 0, 0);
  const DateTime b = *DateTime::FromParts(2028, 3, 1, 1, 0, 0);
  // 2028 is a leap year: one hour to midnight, the 24 hours of 29 February and one hour of 1 March
  // make 26 hours, or 93600 s.
  EXPECT_EQ(b.SecondsSince(a), (24 + 2) * 3600);
  EXPECT_EQ(a.SecondsSince(b), -(24 + 2) * 3600);
}

// Restores the tests' zone at the end.
class Zone {
 public:
  // TZ belongs to the whole process, and tzset makes the C library read it again. The destructor
  // must put UTC back, or later tests that read local times would depend on test order.
  explicit Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};

TEST(DateTimeFromUnixSeconds, UsesTheZoneOffsetAtThatInstant) {
  // Eastern time with its summer rule, given as a rule so no zone database is needed.
  Zone zone("EST5EDT,M3.2.0,M11.1.0");
  // 2027-07-01 12:00:00 UTC is summer time (UTC-4), although 1970-01-01 was winter (UTC-5).
  EXPECT_EQ(DateTime::FromUnixSeconds(1814443200)->ToString(), "2027-07-01 08:00:00");
  // This instant is 2027-01-01 00:00:00 UTC; five hours less in winter falls in the previous year.
  EXPECT_EQ(DateTime::FromUnixSeconds(1798761600)->ToString(), "2026-12-31 19:00:00");
  EXPECT_EQ(DateTime::FromUnixSeconds(0)->ToString(), "1969-12-31 19:00:00");
}

TEST(DateTimeFromUnixSeconds, TakesSixtyFourBitSecondsAndRefusesOnlyTimesOffTheCalendar) {
  EXPECT_EQ(DateTime::FromUnixSeconds(4102444800)->ToString(), "2100-01-01 00:00:00");  // past 2038
  // The smallest 32-bit value, a time before 1970.
  EXPECT_EQ(DateTime::FromUnixSeconds(-2147483648LL)->ToString(), "1901-12-13 20:45:52");
  // The last second of year 9999 is accepted, and the one after it is refused.
  EXPECT_EQ(DateTime::FromUnixSeconds(253402300799LL)->ToString(), "9999-12-31 23:59:59");
  EXPECT_FALSE(DateTime::FromUnixSeconds(253402300800LL));
  EXPECT_FALSE(DateTime::FromUnixSeconds(INT64_MAX));
  EXPECT_FALSE(DateTime::FromUnixSeconds(INT64_MIN));
}

TEST(ServerDateTimeReply, ReadsOnlyARealTime) {
  struct Case {
    const char* body;
    bool ok;
    int64_t time;
  };
  // A number written with an exponent passes if its value is whole, so 1.8046368e9 is read but 1.5
  // is not. The last number is 2^64 - 1, too large for a signed 64-bit time.
  for (const Case& c :
       {Case{R"({"time": 1804636800})", true, 1804636800},
        Case{R"({"time": 4102444800, "zone": "x"})", true, 4102444800},
        Case{R"({"time": 1.8046368e9})", true, 1804636800}, Case{R"({"time": -5})", true, -5},
        Case{R"({})", false, 0}, Case{R"({"time": "1804636800"})", false, 0},
        Case{R"({"time": null})", false, 0}, Case{R"({"time": true})", false, 0},
        Case{R"({"time": 1.5})", false, 0}, Case{R"({"time": 1e300})", false, 0},
        Case{R"([1804636800])", false, 0}, Case{"", false, 0}, Case{"<html>busy</html>", false, 0},
        Case{R"({"time": 18446744073709551615})", false, 0}}) {
    SCOPED_TRACE(c.body);
    std::string why;
    auto reply = Plonq::ServerDateTime::FromJson(c.body, &why);
    EXPECT_EQ(reply.has_value(), c.ok);
    // Guards the access below, so a wrong refusal fails one expectation instead of reading an
    // empty optional.
    if (reply) {
      EXPECT_EQ(reply->time, c.time);
    }
    if (!c.ok) {
      EXPECT_FALSE(why.empty());
    }
  }
  // A hostile reply of nested arrays is refused before anything copies it.
  const std::string deep = R"({"time": 1804636800, "x": )" + std::string(300000, '[') + "}";
  EXPECT_FALSE(Plonq::ServerDateTime::FromJson(deep));
}

}  // namespace
}  // namespace pstest
