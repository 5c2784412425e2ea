/*
 * Tests how the language and its area are chosen from a request, the saved choice, the device
 * locale and the server's country code. Each route ends in the same state: the static fields of
 * I18NManager, the saved number in the preferences store and the platform's current language. A
 * saved choice wins over whatever is asked for, so the tables set the store up before the call.
 * Listener components placed in the scene count the broadcasts and so show whether a switch really
 * took place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/PrefsStore.h"
#include "shell/I18NManager.h"
#include "shell/ILocalization.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace Plonq {
namespace {

using plonq::test::ScopedEnv;

// Counts the language broadcasts it hears.
class Listener : public platform::Behaviour, public ILocalization {
 public:
  // Notes the area at the moment of the call, which shows that the area is already updated when
  // listeners are told.
  void OnLanguageUpdate() override {
    ++updates;
    areaSeen = I18NManager::area;
  }
  int updates = 0;
  // Starts at a value no test expects, so a broadcast that never came cannot pass for one that
  // did.
  Area areaSeen = Area::OTHER;
};

class LanguageTest : public test::ShellTest {
 protected:
  platform::PrefsStore& prefs() { return *platform::Context::Get<platform::PrefsStore>(); }
  // Tells "nothing saved" apart from a saved number, which a plain read with a default value could
  // not do.
  std::optional<int> Saved() {
    if (!prefs().HasKey(I18NManager::SAVE_KEY)) return std::nullopt;
    return prefs().GetInt(I18NManager::SAVE_KEY);
  }
};

struct SetLanguageCase {
  const char* name;
  std::optional<int> saved;  // what the store holds before the call
  int request;
  int language;
  Area area;
  // Empty when the call must leave the store without an entry, as it does for English.
  std::optional<int> savedAfter;
  const char* package;
};

class SetLanguageTable : public LanguageTest, public ::testing::WithParamInterface<SetLanguageCase> {};

// oldLanguage is compared with the resulting language, not the request: with 2 saved and 1 asked
// for, both fields end at 2.
TEST_P(SetLanguageTable, AppliesTheRequestOrTheSavedChoice) {
  const SetLanguageCase& c = GetParam();
  if (c.saved) prefs().SetInt(I18NManager::SAVE_KEY, *c.saved);
  I18NManager::SetLanguage(c.request);
  EXPECT_EQ(I18NManager::Language, c.language);
  EXPECT_EQ(I18NManager::area, c.area);
  EXPECT_EQ(I18NManager::oldLanguage, c.language);
  EXPECT_EQ(Saved(), c.savedAfter);
  EXPECT_EQ(platform::Localization::CurrentLanguage(), c.package);
}

// Only Tagalog (1) and Indonesian (2) are written to the store. An unknown number such as 7 is
// kept as it is in Language, yet gets the dollar area and the English package.
INSTANTIATE_TEST_SUITE_P(
    Requests, SetLanguageTable,
    ::testing::Values(SetLanguageCase{"English", std::nullopt, 0, 0, Area::USD, std::nullopt, "English"},
                      SetLanguageCase{"Tagalog", std::nullopt, 1, 1, Area::PHP, 1, "Tagalog"},
                      SetLanguageCase{"Indonesian", std::nullopt, 2, 2, Area::RP, 2, "Indonesian"},
                      SetLanguageCase{"UnknownNumberIsEnglish", std::nullopt, 7, 7, Area::USD, std::nullopt,
                                      "English"},
                      SetLanguageCase{"SavedIndonesianBeatsTagalog", 2, 1, 2, Area::RP, 2, "Indonesian"},
                      SetLanguageCase{"SavedTagalogBeatsEnglish", 1, 0, 1, Area::PHP, 1, "Tagalog"}),
    [](const auto& info) { return std::string(info.param.name); });

// The repeat is recognised by comparing with the language applied last, so there is no second
// broadcast, just one log line.
TEST_F(LanguageTest, TheSameLanguageTwiceOnlyLogs) {
  auto* listener = scene().CreateObject("listener")->AddComponent<Listener>();
  I18NManager::SetLanguage(0);
  ASSERT_EQ(listener->updates, 1);
  log.Clear();
  I18NManager::SetLanguage(0);
  EXPECT_EQ(listener->updates, 1);
  EXPECT_EQ(log.Count("==same language==="), 1);
}

// Trace: the first call applies and saves 2. The request for 0 differs from 2, so it is not
// dropped as a repeat, but the saved 2 replaces it and is broadcast again, making two updates.
TEST_F(LanguageTest, ARequestForAnotherLanguageWhileOneIsSavedReappliesTheSavedOne) {
  auto* listener = scene().CreateObject("listener")->AddComponent<Listener>();
  I18NManager::SetLanguage(2);
  I18NManager::SetLanguage(0);          // differs from the one applied last, so it goes through...
  EXPECT_EQ(I18NManager::Language, 2);  // ...and the saved choice wins again
  EXPECT_EQ(listener->updates, 2);
}

struct InitCase {
  const char* name;
  const char* locale;
  std::optional<int> saved;
  // When set, the Tagalog check gives no answer at all, which is not the same as answering no.
  bool checkFails;
  Area area;
  std::optional<int> savedAfter;
};

class InitLanguageTable : public LanguageTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitLanguageTable, PicksTheLanguageOfTheDevice) {
  const InitCase& c = GetParam();
  // The locale has to be in the environment before InitLanguage() runs, since that is when the
  // device language is read.
  ScopedEnv all("LC_ALL", c.locale);
  if (c.saved) prefs().SetInt(I18NManager::SAVE_KEY, *c.saved);
  if (c.checkFails) I18NManager::SetTagalogCheck([] { return std::optional<bool>(); });
  I18NManager::InitLanguage();
  EXPECT_EQ(I18NManager::area, c.area);
  EXPECT_EQ(Saved(), c.savedAfter);
}

// Tagalog needs both the language and the region: fil_PH gives 1, while tl_US falls back to
// English. A saved choice outranks the device, even when the check fails.
INSTANTIATE_TEST_SUITE_P(
    Devices, InitLanguageTable,
    ::testing::Values(
        InitCase{"EnglishDevice", "en_US.UTF-8", std::nullopt, false, Area::USD, std::nullopt},
        InitCase{"PhilippineTagalogDevice", "fil_PH.UTF-8", std::nullopt, false, Area::PHP, 1},
        InitCase{"TagalogOutsideThePhilippines", "tl_US.UTF-8", std::nullopt, false, Area::USD, std::nullopt},
        InitCase{"IndonesianDevice", "id_ID.UTF-8", std::nullopt, false, Area::RP, 2},
        InitCase{"SavedIndonesianOnAPhilippineDevice", "fil_PH.UTF-8", 2, false, Area::RP, 2},
        InitCase{"SavedTagalogOnAnEnglishDevice", "en_US.UTF-8", 1, false, Area::PHP, 1},
        InitCase{"FailedCheckIsEnglishNotOther", "fil_PH.UTF-8", std::nullopt, true, Area::USD, std::nullopt},
        InitCase{"FailedCheckStillHonoursTheSavedChoice", "en_US.UTF-8", 2, true, Area::RP, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, ServerCountrySwitchesOnlyForThePhilippinesAndIndonesia) {
  ScopedEnv all("LC_ALL", "en_US.UTF-8");
  auto* listener = scene().CreateObject("listener")->AddComponent<Listener>();
  I18NManager::InitLanguage();
  ASSERT_EQ(I18NManager::area, Area::USD);
  ASSERT_EQ(Saved(), std::nullopt);

  // The code is stored every time, even when it is empty or leads to no switch; the area stays at
  // dollars and the only broadcast is the one from InitLanguage().
  for (const char* code : {"US", "", "gb"}) {
    I18NManager::SetCountry(code);
    EXPECT_EQ(I18NManager::ServiceCounttry, code);
    EXPECT_EQ(I18NManager::area, Area::USD) << code;
  }
  EXPECT_EQ(listener->updates, 1);

  // A lower-case code is accepted for the switch but stored just as it came.
  I18NManager::SetCountry("ph");
  EXPECT_EQ(I18NManager::ServiceCounttry, "ph");
  EXPECT_EQ(I18NManager::Language, 1);
  EXPECT_EQ(Saved(), 1);
  EXPECT_EQ(listener->updates, 2);
  EXPECT_EQ(listener->areaSeen, Area::PHP);
  EXPECT_TRUE(log.Contains("CountryID : ph"));

  // Once Tagalog is saved the server cannot move the player to Indonesian.
  I18NManager::SetCountry("ID");
  // "ID" asks for language 2, but the saved 1 takes its place, so the area stays the Philippine
  // one.
  EXPECT_EQ(I18NManager::area, Area::PHP);
}

// The component on the deactivated object is never called, so it has to read the language itself
// if it is activated later.
TEST_F(LanguageTest, InactiveObjectsMissTheBroadcast) {
  auto* awake = scene().CreateObject("awake")->AddComponent<Listener>();
  platform::GameObject* hidden = scene().CreateObject("hidden");
  auto* asleep = hidden->AddComponent<Listener>();
  hidden->SetActive(false);
  I18NManager::SetLanguage(1);
  EXPECT_EQ(awake->updates, 1);
  EXPECT_EQ(asleep->updates, 0);
}

}  // namespace
}  // namespace Plonq
