/*
 * Holds JsonWrite to the output of the JSON library's own dump, using the library as the reference
 * instead of hand-written text. One list of values is run through the general Append for both the
 * sorted and the ordered object type, and strings and floats also go through their own entry
 * points. Key order is checked apart, against literal text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdk/JsonWrite.h"

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

template <class Json>
std::string LibraryText(const Json& value) {
  // An indent of -1 gives compact output, false leaves non-ASCII text unescaped, and the replace
  // handler turns invalid UTF-8 into U+FFFD where the default would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Values of every kind, the awkward ones above all: escapes, text that is not UTF-8, numbers at
// their limits and floats whose shortest form takes an exponent or a trailing ".0".
std::vector<json> Cases() {
  const double inf = std::numeric_limits<double>::infinity();
  // The unsigned maximum does not fit a signed 64-bit integer, so a writer that handled integers
  // as signed alone would get it wrong. The text with a NUL inside needs its explicit length of 8,
  // or it would end after "nul". NaN and the infinities have no JSON form, and the library writes
  // them as null.
  std::vector<json> cases = {nullptr,
                             true,
                             false,
                             0,
                             -1,
                             std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max(),
                             std::numeric_limits<std::uint64_t>::max(),
                             0.0,
                             -0.0,
                             1.0,
                             0.1,
                             2.5,
                             -3.75,
                             1e20,
                             1e-7,
                             123456789012345678.0,
                             1798761600.5,
                             1798358191.6218188,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::quiet_NaN(),
                             inf,
                             -inf,
                             "",
                             "plain text",
                             "say \"hi\"",
                             "back\\slash",
                             "tab\tnew\nline\r",
                             std::string("nul\0byte", 8),
                             "\x01\x1f\x08\x0c",
                             "del \x7f",
                             "caf\xc3\xa9",
                             "\xE2\x88\x9E",
                             "bad \xff",
                             "cut \xe2\x88",
                             "\xc0\xaf",
                             json::array(),
                             json::object(),
                             json::array({1, "x", nullptr, json::array({2.5})}),
                             json::binary({1, 2, 3})};
  // An object whose keys also need escaping or hold non-ASCII text, with a nested object as one
  // value.
  cases.push_back(json{{"zeta", 1}, {"alpha", "s"}, {"k\"ey", {{"in", -0.0}}}, {"caf\xc3\xa9", false}});
  return cases;
}

TEST(JsonWrite, WritesWhatTheLibraryWritesForEveryKindOfValue) {
  for (const json& value : Cases()) {
    const std::string expected = LibraryText(value);
    SCOPED_TRACE(expected);
    // Starting with text in the buffer shows that Append adds to the end and keeps what is there.
    std::string out = "prefix:";
    platform::JsonWrite::Append(out, value);
    EXPECT_EQ(out, "prefix:" + expected);

    // Converting from the sorted type gives keys already in sorted order, so this covers the
    // second type's values, not its ordering; the next test does that.
    const ordered_json ordered = value;
    out.clear();
    platform::JsonWrite::Append(out, ordered);
    EXPECT_EQ(out, LibraryText(ordered));

    if (value.is_string()) {
      out.clear();
      platform::JsonWrite::AppendString(out, value.get_ref<const std::string&>());
      EXPECT_EQ(out, expected);
    }
    // This includes NaN and the infinities, so AppendNumber has to produce null for them by
    // itself.
    if (value.is_number_float()) {
      out.clear();
      platform::JsonWrite::AppendNumber(out, value.get<double>());
      EXPECT_EQ(out, expected);
    }
  }
}

TEST(JsonWrite, KeepsTheKeyOrderOfEachKindOfObject) {
  const ordered_json ordered = {{"zz", true}, {"alpha", "event"}, {"$duration", 9}};
  std::string out;
  platform::JsonWrite::Append(out, ordered);
  EXPECT_EQ(out, R"({"zz":true,"alpha":"event","$duration":9})");
  out.clear();
  // Converting to plain json sorts by byte value, which puts '$' before the letters.
  platform::JsonWrite::Append(out, json(ordered));
  EXPECT_EQ(out, R"({"$duration":9,"alpha":"event","zz":true})");
}

}  // namespace
