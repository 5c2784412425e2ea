// Zell utilities: money texts, TSV tables, the seconds clock, the typed
// preference front and the random helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/zell/utils/Json.h"
#include "helpers/zell/utils/List_Random.h"
#include "helpers/zell/utils/Math.h"
#include "helpers/zell/utils/MatrixExtensions.h"
#include "helpers/zell/utils/MoneyFormat.h"
#include "helpers/zell/utils/Storage.h"
#include "helpers/zell/utils/StringUtils.h"
#include "helpers/zell/utils/Times.h"
#include "helpers/zell/utils/TsvParser.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

namespace {

using Zell::MoneyFormat;

// Redirects the log into a list for as long as it lives, then puts the former sink back. The sink
// captures this, so a catcher must stay where it was built, and nested catchers must end in
// reverse order.
class LogCatcher {
 public:
  LogCatcher() {
    // The message arrives as a view, so each line is stored as a string of its own.
    old_ =
        platform::Log::SetSink([this](platform::Log::Level, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCatcher() { platform::Log::SetSink(old_); }
  bool Has(std::string_view text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  platform::Log::Sink old_;
};

TEST(MoneyFormat, ScalesAreBuiltByRule) {
  const auto& s = MoneyFormat::Scales();
  // One scale per power of a thousand from 0 to 306 gives 306 / 3 + 1 = 103: five short ones up to
  // T, 26 doubled small letters from aa to zz, and 72 pairs from Aa to Ct.
  ASSERT_EQ(s.size(), 103u);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, ""},    {3, "K"},   {6, "M"},    {9, "B"},    {12, "T"},   {15, "aa"},  {18, "bb"},
      {90, "zz"}, {93, "Aa"}, {168, "Az"}, {171, "Ba"}, {246, "Bz"}, {249, "Ca"}, {306, "Ct"}};
  for (auto& [k, v] : expected) EXPECT_EQ(s.at(k), v) << k;
  EXPECT_EQ(s.rbegin()->first, 306);
}

TEST(MoneyFormat, DefaultTable) {
  // Below 100,000 the number is only grouped. From there it is divided by the largest scale that
  // fits: 123456 / 1000 = 123.456, cut to 123.45K. For 1.5e20 the scale is 18, which leaves 150
  // and the suffix bb.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {12345, "12,345"},
      {99999, "99,999"},
      {100000, "100K"},
      {123456, "123.45K"},
      {1000000, "1.00M"},
      {1234567, "1.23M"},
      {10000000, "10M"},
      {12000000, "12M"},
      {19999999, "19.99M"},  // cut, not rounded
      {999999999, "999.99M"},
      {1.5e20, "150bb"},
      {1e15, "1aa"},  // the exponent form drops ".00" even when r is 0
      {2.5e16, "25aa"},
      {1.234e17, "123.4aa"},
      {1.7e308, "170Ct"},
  };
  for (auto& [v, text] : cases) EXPECT_EQ(MoneyFormat::Default(v), text) << v;
}

TEST(MoneyFormat, DetailsCutAndTextInput) {
  auto d = MoneyFormat::GetNumberDetails(1234567.0);
  EXPECT_EQ(d.Number, 1234567.0);
  EXPECT_EQ(d.FormattedNumber, "1.23");
  EXPECT_EQ(d.Scale, "M");
  // Cut drops the decimals altogether, so 1.234567 million becomes 1M.
  EXPECT_EQ(MoneyFormat::Cut(1234567.0), "1M");
  EXPECT_EQ(MoneyFormat::Cut(123456.0), "123K");
  EXPECT_EQ(MoneyFormat::Default(std::string_view("1234567")), "1.23M");
  // Text in exponent form is accepted as well; 20 falls in the scale that starts at 18.
  EXPECT_EQ(MoneyFormat::GetMoney(std::string_view("1.5E+20")).Scale, "bb");
  EXPECT_EQ(MoneyFormat::Default(12345.5), "12,346");  // whole-number rounding below six digits

  LogCatcher log;
  // Text with trailing letters is refused as a whole rather than read as 12: the result is 0 and a
  // log line. Infinity gives 0 too.
  EXPECT_EQ(MoneyFormat::Default(std::string_view("12abc")), "0");
  EXPECT_TRUE(log.Has("not a number"));
  EXPECT_EQ(MoneyFormat::Default(std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(MoneyFormat::Default(-1234567.0), "-1.23M");
}

TEST(MoneyFormat, DigitCountAndGroupedTexts) {
  // Counts the digits before the decimal point, also for the exponent form: an exponent of 20
  // means 20 + 1 = 21 digits.
  EXPECT_EQ(MoneyFormat::DigitCount("1.5E+20"), 21);
  EXPECT_EQ(MoneyFormat::DigitCount("123.45"), 3);
  EXPECT_EQ(MoneyFormat::DigitCount("12345"), 5);
  EXPECT_EQ(MoneyFormat::GeneralText(1.5e20), "1.5E+20");
  EXPECT_EQ(MoneyFormat::GeneralText(123456789012345.0), "123456789012345");

  EXPECT_EQ(MoneyFormat::GetNumTxt(1234567), "1,234,567");
  EXPECT_EQ(MoneyFormat::GetNumTxt(-1234), "-1,234");
  EXPECT_EQ(MoneyFormat::GetNumTxt(999), "999");
  // The magnitude of this value does not fit in 32 bits, so the sign cannot simply be flipped in
  // the same type.
  EXPECT_EQ(MoneyFormat::GetNumTxt(std::numeric_limits<int32_t>::min()), "-2,147,483,648");
  EXPECT_EQ(MoneyFormat::GetNumTxt(12345.5f), "12,345.5");
  EXPECT_EQ(MoneyFormat::GetNumTxt(5.0f), "5");
  // The flag drops the fraction without rounding, so .75 does not lift the result to 12,346.
  EXPECT_EQ(MoneyFormat::GetNumTxt(12345.75f, true), "12,345");
  EXPECT_EQ(MoneyFormat::GetNumTxt(-0.5f), "-0.5");
}

TEST(StringUtils, ChecksAndCashOutText) {
  using Zell::StringUtils;
  // Seven to twelve digits pass; the four calls test both sides of each limit.
  EXPECT_TRUE(StringUtils::IsPhone("1234567"));
  EXPECT_FALSE(StringUtils::IsPhone("123456"));
  EXPECT_TRUE(StringUtils::IsPhone("123456789012"));
  EXPECT_FALSE(StringUtils::IsPhone("1234567890123"));
  // Blanks around the address are ignored.
  EXPECT_TRUE(StringUtils::IsEmail("  some.one@mail.example.com  "));
  EXPECT_FALSE(StringUtils::IsEmail("some.one@mail.example"));  // last part of seven characters
  EXPECT_FALSE(StringUtils::IsEmail("no-at-sign.com"));
  EXPECT_TRUE(StringUtils::IsNullOrEmpty(std::optional<std::string>()));
  EXPECT_TRUE(StringUtils::IsNullOrEmpty(""));
  EXPECT_FALSE(StringUtils::IsNullOrEmpty("x"));
  // The amount is in hundredths, and small values are padded: 5 gives $0.05.
  EXPECT_EQ(StringUtils::TixianMoneyFormat(12345), "$123.45");
  EXPECT_EQ(StringUtils::TixianMoneyFormat(5), "$0.05");
}

TEST(TsvParser, BlankLinesVanishAndMissingCellsTakeNoneOut) {
  // The input mixes both line endings, has a blank line in the middle and ends in a row that is
  // one cell short. The blank line makes no row, and the short row is filled up.
  auto list = Zell::TsvParser().Parse(std::string_view("a\tb\r\n1\t2\n\n3"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Header(), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(*list->GetRow(0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(*list->GetRow(1), (std::vector<std::string>{"3", ""}));
  EXPECT_EQ(*list->GetColumn("b"), (std::vector<std::string>{"2", ""}));
  // A row or column that does not exist gives an empty result, and the index lookup gives -1, so
  // callers have to test before they dereference.
  EXPECT_FALSE(list->GetRow(2));
  EXPECT_FALSE(list->GetColumn("c"));
  EXPECT_EQ(list->GetColumnIndex("c"), -1);
}

TEST(TsvParser, HeaderNamesDuplicatesAndNoneMarkers) {
  // An empty header cell is named Item plus its zero-based position, here 1.
  auto gap = Zell::TsvParser().Parse(std::string_view("a\t\tc\n1\t2\t3"));
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->Header(), (std::vector<std::string>{"a", "Item1", "c"}));

  LogCatcher log;
  // The second column of the same name is dropped together with its cells, so y is lost and only x
  // and z remain.
  auto dup = Zell::TsvParser().Parse(std::string_view("a\ta\nx\ty\nz"));
  ASSERT_TRUE(dup);
  EXPECT_TRUE(log.Has("Header a already exists"));
  EXPECT_EQ(dup->ColumnCount(), 1);
  EXPECT_EQ(*dup->GetColumn("a"), (std::vector<std::string>{"x", "z"}));

  // Other delimiter, no header line, and markers for empty cells in and out.
  auto plain = Zell::TsvParser(",", false, "-", "none").Parse(std::string_view("1,-\n,4,5"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Header(), (std::vector<std::string>{"Item0", "Item1", "Item2"}));
  EXPECT_EQ(*plain->GetRow(0), (std::vector<std::string>{"1", "none", "none"}));
  EXPECT_EQ(*plain->GetRow(1), (std::vector<std::string>{"none", "4", "5"}));
}

TEST(TsvParser, RejectsNarrowHeaderAndEmptyInput) {
  LogCatcher log;
  // A row wider than the header makes the whole parse fail instead of losing the extra cell.
  EXPECT_FALSE(Zell::TsvParser().Parse(std::string_view("a\n1\t2")));
  EXPECT_FALSE(Zell::TsvParser().Parse(std::string_view("\n\n")));
  EXPECT_GE(log.lines.size(), 2u);
}

TEST(TsvParser, FileKeepsBlankLines) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("tsv_" + std::to_string(::getpid()) + ".tsv");
  {
    // Binary mode writes the line endings exactly as given, and the inner scope closes the file
    // before it is parsed.
    std::ofstream out(path, std::ios::binary);
    out << "k\tv\r\n\r\nx\t1\r\n";
  }
  auto list = Zell::TsvParser().ParseFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(list);
  // Unlike text input, the blank line in the file becomes a row of empty cells, while the line
  // ending at the end of the file adds none.
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(*list->GetRow(0), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(list->Cell(1, 0), "x");
  LogCatcher log;
  // The file has been removed by now, so this covers a path that cannot be opened.
  EXPECT_FALSE(Zell::TsvParser().ParseFile(path));
}

TEST(TsvList, AddHeaderAddRowAndCells) {
  // The first inner list is the header and the rest are rows; the second argument is the filler
  // for cells without a value.
  Zell::TsvList list({{"a"}, {"1"}, {"2"}}, "-");
  // One value for two rows: the second row gets the filler. A name already in use is refused.
  EXPECT_TRUE(list.AddHeader("b", {std::string("x")}));
  EXPECT_FALSE(list.AddHeader("a"));
  EXPECT_EQ(*list.GetColumn("b"), (std::vector<std::string>{"x", "-"}));
  list.AddRow({std::nullopt, std::string("y")});
  EXPECT_EQ(*list.GetRow(2), (std::vector<std::string>{"-", "y"}));
  EXPECT_TRUE(list.SetCell(0, 0, "z"));
  EXPECT_EQ(list.Cell(0, 0), "z");
  LogCatcher log;
  // Reading outside the table returns the filler, while writing outside it is refused and does not
  // widen the row.
  EXPECT_EQ(list.Cell(9, 0), "-");
  EXPECT_FALSE(list.SetCell(0, 5, "q"));
}

// The clock and the preference store, on a virtual epoch in UTC.
class TimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The zone belongs to the whole process, so the old value is kept, including whether it was
    // set at all, and restored in TearDown.
    oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ reliably only after tzset, so each change is followed by
    // it.
    tzset();
    platform::Time::Reset();
    platform::Context::Set(platform::PrefsStore::OpenInMemory());
  }
  void TearDown() override {
    platform::Context::Remove<platform::PrefsStore>();
    platform::Time::Reset();
    if (oldTz_)
      setenv("TZ", oldTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  void At(double epoch) { platform::Time::SetEpochAtStart(epoch); }
  std::optional<std::string> oldTz_;
};

TEST_F(TimesTest, ClockArithmeticInSixtyFourBits) {
  // This lies beyond 2147483647, the last second a signed 32-bit count can hold, so a narrowed
  // value anywhere in the clock would show.
  const double after2038 = 4102444800.0 + 3 * 3600 + 5;  // 2100-01-01 03:00:05 UTC
  At(after2038);
  EXPECT_EQ(Zell::Times::Now(), 4102444800LL + 3 * 3600 + 5);
  // The first second of the day is taken as one minute past midnight, hence the 60.
  EXPECT_EQ(Zell::Times::DayFirstSecond(), 4102444800LL + 60);
  EXPECT_EQ(Zell::Times::NowDay(), 4102444800LL / 86400);
  EXPECT_EQ(Zell::Times::DayInMonth(), 1);

  const int64_t now = Zell::Times::Now();
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; each call returns its own part, not the
  // total in that unit.
  EXPECT_EQ(Zell::Times::HoursLeft(now + 3725), 1);
  EXPECT_EQ(Zell::Times::MinutesLeft(now + 3725), 2);
  EXPECT_EQ(Zell::Times::SecondsLeft(now + 3725), 5);
  EXPECT_EQ(Zell::Times::Days(2), 172800);
  EXPECT_EQ(Zell::Times::Decorate(0), "00");
  EXPECT_EQ(Zell::Times::Decorate(5), "05");
  EXPECT_EQ(Zell::Times::Decorate(10), "10");
}

TEST_F(TimesTest, LocalZoneShiftsTheClock) {
  // POSIX zone strings count westward, so -2 lies east of UTC.
  setenv("TZ", "XST-2", 1);  // two hours east of UTC, no summer time
  tzset();
  At(86400.0 * 100 + 23 * 3600);  // 23:00 UTC is 01:00 the next local day
  // Now includes the zone offset: 23 hours plus 2 give 25 hours after day 100, which is why the
  // day number moves on to 101.
  EXPECT_EQ(Zell::Times::Now(), 86400LL * 100 + 25 * 3600);
  EXPECT_EQ(Zell::Times::NowDay(), 101);
}

TEST_F(TimesTest, ElapsedSinceIsStrict) {
  // A small epoch, so that the casts to 32 bits below lose nothing.
  At(1000000.0);
  // Exactly 60 seconds do not yet count as one minute elapsed; 61 do.
  Zell::Storage::SetInt("last", static_cast<int32_t>(Zell::Times::Now() - 60));
  EXPECT_FALSE(Zell::Times::MinutesElapsedSince("last", 1));
  Zell::Storage::SetInt("last", static_cast<int32_t>(Zell::Times::Now() - 61));
  EXPECT_TRUE(Zell::Times::MinutesElapsedSince("last", 1));
  EXPECT_TRUE(Zell::Times::DaysElapsedSince("absent", 1));  // absent reads 0
}

TEST_F(TimesTest, StorageFront) {
  using Zell::Storage;
  // The fallback is only returned, not stored: the increases below start from 0, so 0 + 1 + 4 - 2
  // = 3, not 10.
  EXPECT_EQ(Storage::GetInt("n", 7), 7);
  EXPECT_EQ(Storage::GetString("s", "dflt"), "dflt");
  EXPECT_FALSE(Storage::GetBool("b"));
  Storage::SetBool("b", true);
  EXPECT_TRUE(Storage::GetBool("b"));
  Storage::IncreaseInt("n");
  Storage::IncreaseInt("n", 4);
  Storage::DecreaseInt("n", 2);
  EXPECT_EQ(Storage::GetInt("n"), 3);
  Storage::SetInt("big", std::numeric_limits<int32_t>::max());
  // An increase at the largest value stays there instead of wrapping to a negative number.
  Storage::IncreaseInt("big");
  EXPECT_EQ(Storage::GetInt("big"), std::numeric_limits<int32_t>::max());
  Storage::SetString("s", "v");
  EXPECT_EQ(Storage::GetString("s"), "v");
  Storage::Save();
  Storage::Clear();
  EXPECT_EQ(Storage::GetInt("n", -1), -1);
  EXPECT_EQ(Storage::GetString("s"), "");
}

TEST(ZellMath, DrawsAndArithmetic) {
  using Zell::Math;
  // A fixed seed makes the draws repeatable, so the loose bounds below cannot fail by chance from
  // run to run.
  platform::Random::Seed(42);
  int never = 0, lows = 0, highs = 0, falses = 0;
  for (int i = 0; i < 20000; ++i) {
    never += Math::Probably(0);
    // Even 100 fails now and then: 20000 draws / 101 is about 198, inside the bounds of 100 and
    // 300.
    falses += !Math::Probably(100);
    const int v = Math::Random(3, 5);
    ASSERT_TRUE(v >= 3 && v <= 5);
    // Both ends of the range can be drawn. Three equal outcomes give about 6667 each, so 6000
    // leaves room for spread.
    lows += v == 3;
    highs += v == 5;
  }
  EXPECT_EQ(never, 0);
  EXPECT_GT(falses, 100);  // about one draw in 101
  EXPECT_LT(falses, 300);
  EXPECT_GT(lows, 6000);
  EXPECT_GT(highs, 6000);
  // The upper end is inclusive; computing it as max + 1 in 32 bits would overflow.
  EXPECT_EQ(Math::Random(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()),
            std::numeric_limits<int32_t>::max());

  const int32_t only[] = {9};
  EXPECT_EQ(Math::Random(std::span<const int32_t>(only)), 9);
  {
    LogCatcher log;
    // An empty input has nothing to draw from, so the type's default value comes back and a line
    // is logged.
    EXPECT_EQ(Math::Random(std::span<const int32_t>()), 0);
    EXPECT_EQ(Zell::List_Random::Random(std::vector<std::string>{}), "");
    EXPECT_FALSE(log.lines.empty());
  }
  EXPECT_EQ(Zell::List_Random::Random(std::vector<int>{4}), 4);

  // Halves go to the even neighbour: 2.5 down to 2, but 3.5 up to 4.
  EXPECT_EQ(Math::Round(2.5f), 2.0f);
  EXPECT_EQ(Math::Round(3.5f), 4.0f);
  EXPECT_EQ(Math::Round(-2.5f), -2.0f);
  EXPECT_EQ(Math::Round(2.6f), 3.0f);
  // The factor is held within 0 and 1, so 1.5 ends at 10 rather than 15.
  EXPECT_EQ(Math::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Math::Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_EQ(Math::Range(12, 0, 10), 10);
  EXPECT_EQ(Math::Abs(-3), 3);
  EXPECT_EQ(Math::Max(1.5, 2.5), 2.5f);
  EXPECT_NEAR(Math::Atan2(1.0f, 0.0f), 1.5707964f, 1e-6f);
  EXPECT_NEAR(Math::Rad2Deg(3.14159265f), 180.0f, 1e-4f);
}

TEST(MatrixExtensions, RowsAndColumns) {
  const std::vector<std::vector<int>> m = {{1, 2}, {3, 4}};
  EXPECT_EQ(Zell::MatrixExtensions::GetRow(m, 1), (std::vector<int>{3, 4}));
  EXPECT_EQ(Zell::MatrixExtensions::GetCol(m, 1), (std::vector<int>{2, 4}));
  // A column index past the end gives an empty list, not an error.
  EXPECT_TRUE(Zell::MatrixExtensions::GetCol(m, 2).empty());
}

}  // namespace

namespace {

struct Level {
  int id = 0;
  std::string name;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the same namespace
// as Level. A missing key or a value of the wrong type throws.
void from_json(const nlohmann::json& j, Level& l) {
  j.at("id").get_to(l.id);
  j.at("name").get_to(l.name);
}

class JsonResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files go into a Json folder below the directory used as the assets path, so Get can find
    // them by bare name.
    dir_.Write("Json/level.json", R"({"id": 3, "name": "three"})");
    dir_.Write("Json/broken.json", R"({"id": "x"})");
    // The values are positional and must follow the field order of Info; TearDown hands them back,
    // since the configuration is shared by the whole process.
    saved_ = {platform::Application::identifier(),         platform::Application::version(),
              platform::Application::productName(),        platform::Application::persistentDataPath(),
              platform::Application::temporaryCachePath(), platform::Application::assetsPath()};
    platform::Application::Configure({"test.helpers", "1.0", "HelpersTest", (dir_.path() / "data").string(),
                                      (dir_.path() / "cache").string(), dir_.path().string()});
  }
  void TearDown() override { platform::Application::Configure(saved_); }
  plonq::test::TempDir dir_{"helpers-json"};
  platform::Application::Info saved_;
};

TEST_F(JsonResourceTest, ReadsIntoANewValue) {
  auto level = Zell::Json::Get<Level>("level");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->id, 3);
  EXPECT_EQ(level->name, "three");
  LogCatcher log;
  // Three ways to fail: no such file, an id that is text and not a number, and a name that climbs
  // out of the folder. Each gives an empty result, and at least three lines are logged.
  EXPECT_FALSE(Zell::Json::Get<Level>("missing"));
  EXPECT_FALSE(Zell::Json::Get<Level>("broken"));
  EXPECT_FALSE(Zell::Json::Get<Level>("../outside"));
  EXPECT_GE(log.lines.size(), 3u);
}

}  // namespace
