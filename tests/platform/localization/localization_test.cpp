/*
 * Tests term lookup, language switching, change listeners and the loading of term tables, first on
 * a small built-in table and then on the shipped terms. The class under test keeps its state in
 * static members, so tables, current language and listeners are shared by the whole process and
 * have to be reset around each test. A lookup goes from the current language to English and then
 * to the term itself. Loading replaces the earlier tables, which can also change the current
 * language.
 */
#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolders.h"

namespace {
using platform::Localization;
using plonq::test::LogCapture;
using plonq::test::ScopedEnv;

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // Clears whatever an earlier test left in the shared state before the table is loaded.
    Localization::Reset();
    // The gaps are deliberate: Tagalog lacks "OnlyEnglish" and Indonesian has only "Play", so the
    // fallback tests have something to fall back from.
    Localization::LoadFromJson(nlohmann::json::parse(R"({
      "English": {"Play": "Play", "Settings": "Settings", "OnlyEnglish": "Only in English"},
      "Tagalog": {"Play": "Maglaro", "Settings": "Mga Setting"},
      "Indonesian": {"Play": "Main"}
    })"));
  }
  ~LocalizationTest() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, LookupFallsBackToEnglishThenToTheTermItself) {
  struct Case {
    const char* language;
    const char* term;
    const char* expected;
  } cases[] = {
      {"Tagalog", "Play", "Maglaro"},
      {"Tagalog", "OnlyEnglish", "Only in English"},
      {"Tagalog", "Nowhere", "Nowhere"},
      {"Indonesian", "Settings", "Settings"},
      {"English", "OnlyEnglish", "Only in English"},
      {"English", "Nowhere", "Nowhere"},
      {"English", "", ""},
  };
  // For example, Indonesian has no "Settings", so the English text is returned. "Nowhere" is in no
  // table and comes back unchanged, as does the empty term.
  for (const auto& c : cases) {
    ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
    EXPECT_EQ(Localization::GetTranslation(c.term), c.expected) << c.language << " / " << c.term;
  }
}

TEST_F(LocalizationTest, AMissingTermIsLoggedOncePerLanguage) {
  Localization::SetCurrentLanguage("Tagalog");
  // Created after the language switch, so the line count below covers the lookups alone.
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Localization::GetTranslation("OnlyEnglish");
    Localization::GetTranslation("Nowhere");
    Localization::GetTranslation("Play");  // present: never logged
  }
  // "OnlyEnglish" counts as missing in Tagalog even though English supplies a text. Three rounds
  // make six missing lookups but only two log lines.
  EXPECT_EQ(log.Count("OnlyEnglish"), 1);
  EXPECT_EQ(log.Count("Nowhere"), 1);
  EXPECT_EQ(log.lines().size(), 2u);

  Localization::SetCurrentLanguage("Indonesian");
  Localization::GetTranslation("Nowhere");
  Localization::GetTranslation("Nowhere");
  // The capture still holds the Tagalog line, so one new line makes two, although the term was
  // looked up twice more.
  EXPECT_EQ(log.Count("Nowhere"), 2) << "once more for the new language";
}

TEST_F(LocalizationTest, ChangingTheLanguageNotifiesListenersOnlyOnAChange) {
  std::vector<std::string> heard;
  int id = Localization::AddLanguageChangedListener([&](const std::string& l) { heard.push_back(l); });
  EXPECT_TRUE(Localization::SetCurrentLanguage("Tagalog"));
  EXPECT_TRUE(Localization::SetCurrentLanguage("Tagalog"));  // the same: no call
  {
    LogCapture log;
    // An unknown language is refused with one logged problem, and the current language stays as it
    // was.
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(log.Problems(), 1);
  }
  EXPECT_EQ(Localization::CurrentLanguage(), "Tagalog");
  EXPECT_TRUE(Localization::SetCurrentLanguage("Indonesian"));
  // Neither the repeated Tagalog nor the refused name reached the listener.
  EXPECT_EQ(heard, (std::vector<std::string>{"Tagalog", "Indonesian"}));

  Localization::RemoveLanguageChangedListener(id);
  Localization::SetCurrentLanguage("English");
  // The switch to English comes after the removal, so the count stays at two.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LocalizationTest, AListenerRemovedByAnotherDuringTheCallIsNotCalled) {
  int secondCalls = 0, firstCalls = 0;
  int second = 0;
  // The second id is captured by reference because it isn't known yet. It is filled in below,
  // before the language change triggers the calls.
  Localization::AddLanguageChangedListener([&](const std::string&) {
    ++firstCalls;
    Localization::RemoveLanguageChangedListener(second);
  });
  second = Localization::AddLanguageChangedListener([&](const std::string&) { ++secondCalls; });
  // The first listener runs first and removes the second while the notification is still under
  // way. A notifier that walked a plain copy of the list would still call the second one.
  Localization::SetCurrentLanguage("Tagalog");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(LocalizationTest, BadTermFilesKeepWhatWasLoaded) {
  LogCapture log;
  EXPECT_FALSE(Localization::LoadFromJson(nlohmann::json::array({1, 2})));
  // A root that is not an object is rejected as a whole, so the fixture's three languages remain.
  EXPECT_EQ(Localization::languages().size(), 3u);
  // A language that is no object and a term that is no text are skipped.
  EXPECT_TRUE(Localization::LoadFromJson(
      nlohmann::json::parse(R"({"English": {"Play": "Play", "Count": 3}, "Tagalog": "oops"})")));
  // A usable file replaces the tables instead of merging: Indonesian is gone because the new file
  // doesn't mention it, and Tagalog because its value is a string.
  EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English"}));
  EXPECT_FALSE(Localization::HasTerm("Count", "English"));
  // One problem each for the array, the number under "Count" and the string in place of Tagalog's
  // terms.
  EXPECT_EQ(log.Problems(), 3);
}

TEST_F(LocalizationTest, LoadingWithoutTheCurrentLanguageFallsBackToEnglish) {
  Localization::SetCurrentLanguage("Tagalog");
  // The new table has no Tagalog, so the current language can't stay as it is.
  Localization::LoadFromJson(nlohmann::json::parse(R"({"English": {"Play": "Play"}})"));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, TheSystemLanguagePicksTheStartingLanguage) {
  struct Case {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"fil_PH.UTF-8", "Tagalog"}, {"tl_PH", "Tagalog"}, {"id_ID.UTF-8", "Indonesian"},
      {"en_US.UTF-8", "English"},  {"de_DE", "English"},  // not translated: English
  };
  for (const auto& c : cases) {
    // LC_ALL takes precedence over LANG and the other locale variables, so the machine's own
    // settings don't affect the result.
    ScopedEnv env("LC_ALL", c.locale);
    // Starts each row from English. Otherwise the "tl_PH" row could pass merely because the row
    // before it had left Tagalog selected.
    Localization::SetCurrentLanguage("English");
    Localization::UseSystemLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), c.expected) << c.locale;
  }
}

// The shipped terms: every language has every English term, really translated.
TEST(LocalizationTerms, TheShippedTermsCoverEveryLanguage) {
  // Points the resource lookup at the real assets, so it has to come before anything is loaded.
  // This test doesn't use the fixture and does its own resets.
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  Localization::Reset();
  ASSERT_TRUE(Localization::Load());
  for (const char* language : {"English", "Tagalog", "Indonesian"})
    EXPECT_TRUE(Localization::HasLanguage(language));
  // The raw JSON is read as well, because a translated lookup falls back to English and would hide
  // a missing term.
  auto terms = platform::Resources::LoadJson("localization/terms");
  ASSERT_TRUE(terms);
  for (const char* language : {"Tagalog", "Indonesian"}) {
    int differs = 0;
    for (const auto& [term, english] : (*terms)["English"].items()) {
      EXPECT_TRUE(Localization::HasTerm(term, language)) << language << " lacks " << term;
      // A missing term reads as "" and counts as different here, but the check above already
      // reports it.
      differs += (*terms)[language].value(term, "") != english.get<std::string>() ? 1 : 0;
    }
    // Some words may rightly be the same in both languages, so equal texts are allowed as long as
    // at least 11 differ.
    EXPECT_GT(differs, 10) << language << " looks untranslated";
  }
  // The terms are whole English phrases, so spelling and punctuation are part of the key.
  for (const char* term : {"You got", "Ads loading failed, Please try again later.", "Not enough money",
                           "Please try again.", "Redeem", "Settings", "Loading..."})
    EXPECT_TRUE(Localization::HasTerm(term, "English")) << term;
  Localization::SetCurrentLanguage("Indonesian");
  // An English fallback would give "Settings", so this shows that the Indonesian text itself was
  // loaded.
  EXPECT_EQ(Localization::GetTranslation("Settings"), "Pengaturan");
  Localization::Reset();
}

}  // namespace
