/*
 * Checks the small framework helpers one at a time: log formatting, text encryption and hashing,
 * collection walks that survive a failing item, and typed reading from a mixed argument list. Most
 * of them report trouble by a log line or an empty result and not by throwing, so many tests hold
 * a LogCapture and compare both the returned value and what was logged. The capture has to exist
 * before the call whose messages it should see.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/Arguments.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "framework/utils/SecurityUtils.h"
#include "platform/crypto/Crypto.h"
#include "tests/support/LogCapture.h"

namespace {
using Corlane::Arguments;
using Corlane::CollectionExtensions;
using Corlane::PDebug;
using Corlane::SecurityUtils;
using plonq::test::LogCapture;
using Level = platform::Log::Level;

TEST(PDebug, FormatsOnlyTextWithArguments) {
  LogCapture log;
  // Without arguments the text is logged untouched, braces included. A first value that is not
  // text, like the 42 below, is logged as itself and the extra 7 is ignored.
  PDebug::Log("value {0}");
  PDebug::Log("value {0}", 7);
  PDebug::Log(42, 7);
  // {1} takes 2.5, {0} takes "a", and the doubled braces come out as a literal {0}, giving
  // 2.5-a-{0}.
  PDebug::LogWarning("{1}-{0}-{{0}}", "a", 2.5);
  PDebug::LogError("{0} and {3}", true);
  ASSERT_EQ(log.lines().size(), 5u);
  EXPECT_EQ(log.lines()[0].text, "value {0}");
  EXPECT_EQ(log.lines()[1].text, "value 7");
  EXPECT_EQ(log.lines()[2].text, "42");
  EXPECT_EQ(log.lines()[3].text, "2.5-a-{0}");
  EXPECT_EQ(log.lines()[3].level, Level::Warning);
  // A placeholder without an argument stays as written.
  EXPECT_EQ(log.lines()[4].text, "True and {3}");
  EXPECT_EQ(log.lines()[4].level, Level::Error);
}

TEST(SecurityUtils, AesRoundTripAndEmptyText) {
  const std::string key = "abcdefghijklmnop";
  auto sealed = SecurityUtils::AesEncrypt("{\"a\":1}", key);
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(SecurityUtils::LooksLikeBase64(*sealed));
  // The block size of 16 holds for the raw bytes, not for their Base64 form: 16 bytes become 24
  // characters, and 24 % 16 is 8.
  auto bytes = platform::Crypto::Base64Decode(*sealed);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size() % 16, 0u);
  EXPECT_EQ(SecurityUtils::AesDecrypt(*sealed, key).value_or(""), "{\"a\":1}");
  // The empty text never looks at the key, even one of a wrong length.
  EXPECT_EQ(SecurityUtils::AesEncrypt("", "short").value_or("x"), "");
  // The fallback "x" separates an empty result from no result: a failure would yield "x" and not
  // match.
  EXPECT_EQ(SecurityUtils::AesDecrypt("", "short").value_or("x"), "");
}

TEST(SecurityUtils, FailuresGiveNothing) {
  LogCapture log;
  // Three different causes must all end in an empty optional: a key of 5 characters, which no AES
  // variant accepts, input that is not Base64, and a key of the right length that did not seal the
  // text.
  EXPECT_FALSE(SecurityUtils::AesEncrypt("data", "short"));
  EXPECT_FALSE(SecurityUtils::AesDecrypt("{\"a\":1}", "abcdefghijklmnop"));
  auto other = SecurityUtils::AesEncrypt("data", "abcdefghijklmnop");
  ASSERT_TRUE(other);
  EXPECT_FALSE(SecurityUtils::AesDecrypt(*other, "ponmlkjihgfedcba"));
  // Failures may be logged, but no line may contain either full key. The loop also passes when
  // nothing was logged.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("abcdefghijklmnop"), std::string::npos) << "key logged: " << line.text;
    EXPECT_EQ(line.text.find("ponmlkjihgfedcba"), std::string::npos) << "key logged: " << line.text;
  }
}

TEST(SecurityUtils, Md5AndGeneratedKeys) {
  // The standard MD5 digests of these two inputs, written as 32 lower-case hex digits.
  EXPECT_EQ(SecurityUtils::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SecurityUtils::GetMd5Hash("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  const std::string key = SecurityUtils::CreateAESCriptKey();
  ASSERT_EQ(key.size(), 16u);
  for (char c : key) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_NE(c, 'o');
    EXPECT_NE(c, 'O');
  }
  EXPECT_TRUE(SecurityUtils::AesEncrypt("x", key));
}

TEST(CollectionExtensions, ForEachReportsAFailingItemAndGoesOn) {
  std::vector<int> items{1, 2, 3};
  std::vector<int> visited, failed;
  CollectionExtensions::ForEach<std::vector<int>>(
      &items,
      [&](const int& v) {
        // Recorded before the throw, so 2 appears in both lists and 3 shows that the walk went on.
        visited.push_back(v);
        if (v == 2) throw std::runtime_error("two");
      },
      [&](const int& v, std::exception_ptr e) {
        failed.push_back(v);
        EXPECT_NE(CollectionExtensions::ExceptionText(e).find("two"), std::string::npos);
      });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(failed, (std::vector<int>{2}));
  // Without a handler the failure is dropped; a missing list does nothing.
  CollectionExtensions::ForEach<std::vector<int>>(&items, [](const int&) { throw 1; });
  // The call above throws an int, so a failure need not derive from std::exception to be dropped.
  // Here FAIL would mark the test if the action ran even once.
  CollectionExtensions::ForEach<std::vector<int>>(nullptr, [](const int&) { FAIL(); });
}

TEST(CollectionExtensions, ForIndexVisitsOnlyTheElementsThereAtTheStart) {
  std::vector<int> grow{10, 20};
  std::vector<int> seen;
  // The count of 2 is taken before the walk. The action appends 11 and 21, so the list ends with
  // four elements while two were visited.
  CollectionExtensions::ForIndex(&grow, [&](int, const int& v) {
    seen.push_back(v);
    grow.push_back(v + 1);  // may reallocate: the action holds a copy
  });
  EXPECT_EQ(seen, (std::vector<int>{10, 20}));
  EXPECT_EQ(grow.size(), 4u);

  // Removing during the walk makes the indices past the end fail into the handler, one by one.
  std::vector<int> shrink{1, 2, 3, 4};
  std::vector<int> failedAt;
  CollectionExtensions::ForIndex(
      &shrink,
      [&](int i, const int&) {
        // Index 1 still exists after the cut to two elements. The walk keeps its starting count of
        // 4, so 2 and 3 are tried and go to the handler.
        if (i == 0) shrink.resize(2);
      },
      [&](int i, std::exception_ptr) { failedAt.push_back(i); });
  EXPECT_EQ(failedAt, (std::vector<int>{2, 3}));
}

TEST(CollectionExtensions, LastAndGetOrCreate) {
  LogCapture log;
  std::vector<int> v{1, 2, 3};
  ASSERT_NE(CollectionExtensions::Last(&v), nullptr);
  EXPECT_EQ(*CollectionExtensions::Last(&v), 3);
  std::vector<int> empty;
  EXPECT_EQ(CollectionExtensions::Last(&empty), nullptr);
  EXPECT_EQ(log.CountLevel(Level::Error), 1);

  std::map<std::string, int> m;
  int made = 0;
  // A second creation would return 20, so getting 10 twice shows that the stored value was used.
  auto make = [&] { return ++made * 10; };
  EXPECT_EQ(CollectionExtensions::GetOrCreate(m, std::string("a"), make), 10);
  EXPECT_EQ(CollectionExtensions::GetOrCreate(m, std::string("a"), make), 10);
  EXPECT_EQ(made, 1);
}

// Get<T> conversions: the value, and whether a conversion warning is logged.
TEST(Arguments, ConvertsByTheBuiltInRules) {
  enum class Color { Red = 0, Green = 1, Blue = 2 };
  // The cases address these values by position, so inserting one shifts those after it. Index 4 is
  // "abc", 9 is 2^40, far above the largest int of 2,147,483,647, and 12 is null, which makes 13
  // the first index past the end.
  Arguments a(int64_t{5}, 2.5, 3.5, std::string("12"), std::string("abc"), 5, true, 'x', std::string(" 7 "),
              int64_t{1} << 40, 2, "true", nullptr);
  struct Case {
    const char* what;
    std::function<bool()> check;
    bool warns;
  };
  // A conversion that fails gives the type's default, such as 0, empty text or Red, with one
  // warning. Some defaults come silently: text from null and an index past the end. A negative
  // index does warn. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  const std::vector<Case> cases = {
      {"int from int64", [&] { return a.Get<int>(0) == 5; }, false},
      {"int from 2.5 rounds to even", [&] { return a.Get<int>(1) == 2; }, false},
      {"int from 3.5 rounds to even", [&] { return a.Get<int>(2) == 4; }, false},
      {"int from text", [&] { return a.Get<int>(3) == 12; }, false},
      {"int from bad text", [&] { return a.Get<int>(4) == 0; }, true},
      {"text from int", [&] { return a.Get<std::string>(5).empty(); }, true},
      {"text from text", [&] { return a.Get<std::string>(4) == "abc"; }, false},
      {"double from int", [&] { return a.Get<double>(5) == 5.0; }, false},
      {"int from bool", [&] { return a.Get<int>(6) == 1; }, false},
      {"int from char", [&] { return a.Get<int>(7) == 'x'; }, false},
      {"char from text of two letters", [&] { return a.Get<char>(4) == '\0'; }, true},
      {"int from padded text", [&] { return a.Get<int>(8) == 7; }, false},
      {"int out of range", [&] { return a.Get<int>(9) == 0; }, true},
      {"int64 in range", [&] { return a.Get<int64_t>(9) == (int64_t{1} << 40); }, false},
      {"enum from int", [&] { return a.Get<Color>(10) == Color::Blue; }, false},
      {"enum from real", [&] { return a.Get<Color>(1) == Color::Red; }, true},
      {"bool from text", [&] { return a.Get<bool>(11); }, false},
      {"int from null", [&] { return a.Get<int>(12) == 0; }, true},
      {"text from null", [&] { return a.Get<std::string>(12).empty(); }, false},
      {"past the end", [&] { return a.Get<int>(13) == 0; }, false},
      {"negative index", [&] { return a.Get<int>(-1) == 0; }, true},
  };
  for (const auto& c : cases) {
    // A new capture per case keeps the count to the messages of a single Get.
    LogCapture log;
    EXPECT_TRUE(c.check()) << c.what;
    EXPECT_EQ(log.Count(Level::Warning, "Conver Error:"), c.warns ? 1 : 0) << c.what;
  }
}

TEST(Arguments, SharesTheGivenArray) {
  auto array = std::make_shared<Arguments::Array>(Arguments::Array{1});
  Arguments a(array);
  // Added after the construction and still seen, so Arguments keeps the shared array and not a
  // copy of its contents.
  array->push_back(std::string("later"));
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Get<std::string>(1), "later");
  LogCapture log;
  // Built without an array. Count gives 0 and logs the one error, while the Get after it returns 0
  // without adding another.
  Arguments none;
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.Get<int>(0), 0);
  EXPECT_EQ(log.CountLevel(Level::Error), 1);  // Count without an array
}

}  // namespace
