// The shell's periphery: support pages, the mail link, the reward list, the rating prompt, the
// reminders and (developer build) the developer panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "board/BottomSlotsManager.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataSettings.h"
#include "framework/game_cfg/ReWardCfg.h"
#include "platform/android/MakerInstallReferrer.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/Input.h"
#include "platform/engine/UrlOpener.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Notifications.h"
#include "platform/sdk/Review.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/records/PingFenData.h"
#include "shell/Appraise.h"
#include "shell/AppraiseManager.h"
#include "shell/ContactUsUI.h"
#include "shell/DebbugUI.h"
#include "shell/DebugLogPage.h"
#include "shell/DevScene.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/M_VibrationManager.h"
#include "shell/MoreUI.h"
#include "shell/PrivacyPolicyUI.h"
#include "shell/PushDataSetting.h"
#include "shell/ReferrerReceiver.h"
#include "shell/RewardListUI.h"
#include "shell/SettingsUI.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq::test {
namespace {

using Appraise::AppraiseManager;

// The result of FromParts is dereferenced unchecked, so the parts must form a real date.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return *DateTime::FromParts(y, mo, d, h, mi); }

// --- mail link ---

struct CountryCase {
  const char* country;
  const char* shownAs;  // what the Country line holds
};

class MailCountry : public ::testing::TestWithParam<CountryCase> {};

// Checks the two barriers separately: MailBody blanks a country that is not two letters, and
// MailLink escapes what is left, so the body cannot add fields to the link.
TEST_P(MailCountry, TheCountryLineHoldsOnlyATwoLetterCodeAndTheLinkHasNoRawSeparators) {
  const CountryCase c = GetParam();
  const std::string body = ContactUsUI::MailBody(c.country);
  EXPECT_NE(body.find(std::string("  Country: ") + c.shownAs + "\n"), std::string::npos) << body;
  const std::string link = ContactUsUI::MailLink("help@example.com", "Glimmerdrop V1.5.0", body);
  // rfind with position 0 can match just at the start, which makes this a prefix test.
  ASSERT_EQ(link.rfind("mailto:help@example.com?subject=Glimmerdrop%20V1.5.0&body=", 0), 0u) << link;
  // The 6 skips "&body=" itself, whose separators are meant to be raw.
  const std::string tail = link.substr(link.find("&body=") + 6);
  // Nothing in the body can start a new field of the mail or a new line of the address.
  for (char bad : {'&', '=', '?', '\n', '\r', ' ', '#', '%'}) {
    // Each escape starts with a percent sign, so it is the one character of the list that may
    // appear.
    if (bad == '%') continue;
    EXPECT_EQ(tail.find(bad), std::string::npos) << "raw '" << bad << "' in " << tail;
  }
  EXPECT_EQ(link.find("cc="), std::string::npos);
}

// Two letters pass in either case and keep it, so "ph" stays lower case. "1A" has the right length
// but a digit, "USA" is too long, and the rows with a separator or a line break would otherwise
// carry it into the mail; these all leave the Country line blank.
INSTANTIATE_TEST_SUITE_P(Countries, MailCountry,
                         ::testing::Values(CountryCase{"US", "US"}, CountryCase{"ph", "ph"},
                                           CountryCase{"US&cc=evil@example.com", ""}, CountryCase{"U\nS", ""},
                                           CountryCase{"", ""}, CountryCase{"USA", ""},
                                           CountryCase{"1A", ""}));

TEST(MailLink, TheBodyDecodesBackToTheBodyAndFullWidthMarksAreEscaped) {
  const std::string body = ContactUsUI::MailBody("PH");
  const std::string link = ContactUsUI::MailLink("a@b.c", "s", body);
  const std::string encoded = link.substr(link.find("&body=") + 6);
  std::string decoded;
  // Undoes the percent encoding byte by byte: "%EF" becomes the single byte 0xEF. The extra step
  // of 2 together with the loop's own step moves past all three characters. Bytes are compared,
  // not letters, because a full-width mark takes three bytes in UTF-8.
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      decoded.push_back(static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(encoded[i]);
    }
  }
  EXPECT_EQ(decoded, body);
  // Pins the fixed head of the body down to its blank lines and trailing spaces, so a change in
  // layout fails here.
  EXPECT_EQ(body.rfind("Hi！\n    Your Game Information：\n\n\n\n\n\n   \n---------------------\n", 0), 0u);
  EXPECT_NE(encoded.find("%EF%BC%81"), std::string::npos);  // the full-width "!"
}

// --- reminders ---

std::vector<std::string> Texts() {
  // Each text carries its own index, so a test can tell from the text which slot a reminder came
  // from.
  std::vector<std::string> t;
  for (int i = 0; i < 16; ++i) t.push_back("text " + std::to_string(i));
  return t;
}

// Slot i falls on day i / 2, at 12:00 when i is even and at 18:00 when it is odd. Slot 15 is
// therefore day 7 at 18:00, which from 30 December is 6 January.
TEST(PushPlan, BeforeNoonTheSixteenSlotsAreDaysZeroToSevenWithTheirTextsInOrder) {
  const auto plan = PushDataSetting::Plan(Texts(), At(2026, 12, 30, 9, 0));  // crosses the year end
  ASSERT_EQ(plan.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(plan[i].text, "text " + std::to_string(i));
    EXPECT_EQ(plan[i].time.hour(), i % 2 == 0 ? 12 : 18);
    EXPECT_EQ(plan[i].time.minute(), 0);
    EXPECT_EQ(plan[i].tag, "11");
    EXPECT_FALSE(plan[i].everyday);
  }
  EXPECT_EQ(plan[0].time, At(2026, 12, 30, 12));
  EXPECT_EQ(plan[3].time, At(2026, 12, 31, 18));
  EXPECT_EQ(plan[4].time, At(2027, 1, 1, 12));
  EXPECT_EQ(plan[15].time, At(2027, 1, 6, 18));
}

TEST(PushPlan, PastSlotsAreSkippedAndTheLaterOnesFillUpToSixteen) {
  // 15:00: today's noon is past; the evening slot keeps its own text and day 8's noon comes in.
  auto plan = PushDataSetting::Plan(Texts(), At(2027, 2, 27, 15, 0));
  ASSERT_EQ(plan.size(), 16u);
  EXPECT_EQ(plan.front().time, At(2027, 2, 27, 18));
  EXPECT_EQ(plan.front().text, "text 1");
  // Slot 0 is dropped, so the sixteen kept are slots 1 to 16. Slot 16 is day 8 at noon, 27
  // February plus 8 days, and its text index wraps round: 16 % 16 is 0.
  EXPECT_EQ(plan.back().time, At(2027, 3, 7, 12));
  EXPECT_EQ(plan.back().text, "text 0");
  // Exactly at 18:00 that slot is past too.
  plan = PushDataSetting::Plan(Texts(), At(2027, 2, 27, 18, 0));
  // Both of today's slots are gone, so the plan starts with tomorrow's noon and still reaches
  // sixteen by running one slot further.
  EXPECT_EQ(plan.front().time, At(2027, 2, 28, 12));
  EXPECT_EQ(plan.size(), 16u);
}

class PushRegistration : public ShellTest {
 public:
  PushRegistration() {
    // The product name given here is what the reminders are later expected to carry as their
    // title.
    platform::Application::Configure({"com.plonq.test", "1.2.3", "Plonq Test", dir.path().string(),
                                      dir.path().string(), PLONQ_ASSETS_DIR});
    // The context takes ownership and hands back a plain pointer, which is good until the
    // destructor removes the service.
    notes = platform::Context::Set(std::make_unique<platform::Notifications>(dir.path().string()));
  }
  ~PushRegistration() override { platform::Context::Remove<platform::Notifications>(); }

  void Register() {
    // Each call makes a new component, as a fresh launch would, so nothing kept in an earlier
    // component can help to replace the old reminders.
    auto* push = scene().CreateObject("PushDataSetting")->AddComponent<PushDataSetting>();
    push->PushTexts = Texts();
    push->AddPush();
  }
  size_t Ours() const {
    // Counts by channel, since the service holds reminders of other senders in the same list.
    return std::count_if(notes->pending().begin(), notes->pending().end(),
                         [](const auto& n) { return n.channel == PushDataSetting::Channel; });
  }

  plonq::test::TempDir dir{"push"};
  platform::Notifications* notes = nullptr;
};

TEST_F(PushRegistration, EveryLaunchReplacesOurPendingRemindersWhateverTheAgeOfTheLastRegistration) {
  // A reminder on a foreign channel, due in a minute and so still pending, shows whether the
  // replacement clears more than its own entries.
  notes->Send("other", "someone else's", platform::Time::Now() + 60, "OtherChannel");
  const DateTime now = DateTime::Now();
  for (int daysAgo : {0, 7, 8, 30}) {
    SCOPED_TRACE(daysAgo);
    // Writes a last registration that many days back, at 86400 seconds a day. None of these ages
    // may keep AddPush from registering again.
    PlayerDataManager::LastRegisterPushTime(*DateTime::FromUnixSeconds(
        static_cast<int64_t>(platform::Time::Now()) - static_cast<int64_t>(daysAgo) * 86400));
    Register();
    EXPECT_EQ(Ours(), 16u);
    // 16 of ours plus the foreign one. If the old ones were kept, the second round would already
    // give 33.
    EXPECT_EQ(notes->pending().size(), 17u);  // the other channel's entry stays
    EXPECT_TRUE(notes->HasChannel(PushDataSetting::Channel));
    // The time was taken before the loop, so this shows that AddPush moved the backdated value
    // forward again.
    EXPECT_GE(PlayerDataManager::LastRegisterPushTime(), now);
  }
  for (const auto& n : notes->pending()) {
    EXPECT_GT(n.fireTime, platform::Time::Now());
    if (n.channel == PushDataSetting::Channel) {
      EXPECT_EQ(n.title, "Plonq Test");
    }
  }
  // Read back by a new service, as the next process would.
  platform::Notifications again(dir.path().string());
  // The same count from a second service on the same directory proves that the list was saved and
  // not just held in memory.
  EXPECT_EQ(again.pending().size(), 17u);
}

// --- the hub's pages ---

class PeripheryTest : public HubTest {
 public:
  // The services go into the context here, before SetUp wakes the hub, so the shell finds them
  // from its first frame on.
  PeripheryTest() {
    ads = platform::Context::Set(std::make_unique<platform::AdNetwork>());
    review = platform::Context::Set(std::make_unique<platform::Review>());
    review->Attach(engine);
    AppraiseManager::Instance().ResetForTest();
    // Links are collected in a list instead of being opened. The lambda holds this fixture, so the
    // destructor has to take it out again.
    platform::UrlOpener::SetOpenerForTest([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~PeripheryTest() override {
    platform::UrlOpener::SetOpenerForTest(nullptr);
    // The scene is cleared while the review and ad services are still registered, so objects that
    // use them as they are destroyed still find them.
    engine.scene().Clear();
    AppraiseManager::Instance().ResetForTest();
    platform::Context::Remove<platform::Review>();
    platform::Context::Remove<platform::AdNetwork>();
  }
  void SetUp() override {
    Wake();
    Steps(1);
  }
  template <class Page>
  Page* Open(void (UIManager::*show)(), platform::Ref<Page> UIManager::*field) {
    // Takes the hub's Show method and its page field as member pointers. The field is read after
    // three frames, because the page may not exist right after the request; a page that did not
    // load comes back as null.
    UIManager* h = hub;
    (h->*show)();
    Steps(3);
    return (h->*field).get();
  }
  size_t Count(const std::string& entry) const {
    // Matches whole record entries, so the call name and the ad unit id must both agree.
    return std::count(ads->record().begin(), ads->record().end(), entry);
  }

  platform::AdNetwork* ads = nullptr;
  platform::Review* review = nullptr;
  std::vector<std::string> opened;
};

// The gate is closed at the first opening and open at the second, yet the buttons stay hidden: the
// page holds on to what it read the first time. Reopening the same page object is what makes this
// visible.
TEST_F(PeripheryTest, TheMorePageReadsTheGateOnceAndKeepsItsButtonsHidden) {
  ASSERT_TRUE(rewardCard->IsRewardClosed());
  MoreUI* more = Open(&UIManager::ShowMoreUI, &UIManager::moreUI);
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(more->btnRedeem->gameObject().activeSelf());
  EXPECT_FALSE(more->btnPowerball->gameObject().activeSelf());
  more->Close();
  // Lets the closing animation end before the page is opened again.
  RunFor(0.4);
  // Any money at all is enough here to open the gate, as the next line confirms.
  PlayerDataManager::Money(1);
  ASSERT_FALSE(rewardCard->IsRewardClosed());
  hub->ShowMoreUI();
  Steps(2);
  EXPECT_TRUE(more->gameObject().activeSelf());
  EXPECT_FALSE(more->btnRedeem->gameObject().activeSelf());
  EXPECT_FALSE(more->btnPowerball->gameObject().activeSelf());

  more->btnSettings->onClick.Invoke();
  Steps(3);
  ASSERT_NE(hub->settingsUI.get(), nullptr);
  EXPECT_TRUE(more->gameObject().activeSelf()) << "the More page stays under the pages it opens";
}

TEST_F(PeripheryTest, ThePrivacyPageOpensAtTheTopAfterBeingScrolled) {
  Open(&UIManager::ShowSettingsUI, &UIManager::settingsUI)->btnPrivacyPolicy->onClick.Invoke();
  Steps(3);
  PrivacyPolicyUI* page = hub->privacyPolicyUI.get();
  ASSERT_NE(page, nullptr);
  // Longer than its view whatever the font measures here.
  auto* text = page->content->content();
  // Content shorter than its view cannot scroll, and position 0 would then prove nothing. A height
  // of 6000 makes bottom (0) and top (1) differ.
  text->setSizeDelta({text->sizeDelta().x, 6000});
  page->content->setVerticalNormalizedPosition(0);
  ASSERT_FLOAT_EQ(page->content->verticalNormalizedPosition(), 0);
  page->Close();
  RunFor(0.4);
  hub->ShowPrivacyPolicyUI();
  Steps(2);
  EXPECT_FLOAT_EQ(page->content->verticalNormalizedPosition(), 1);
}

TEST_F(PeripheryTest, ContactUsClosesAndHandsTheEscapedMailToTheOpener) {
  // Carries a separator and a second mail field, so a country copied unchecked into the link would
  // show up as "cc=".
  I18NManager::ServiceCounttry = "US&cc=x@y.z";
  ContactUsUI* page = Open(&UIManager::ShowContactUsUI, &UIManager::contactUsUI);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->txtEmail->text(), page->targetEmail);
  page->btnOk->onClick.Invoke();
  // The country is a global. It is put back before the next ASSERT, which could leave the test
  // early.
  I18NManager::ServiceCounttry = "US";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("mailto:" + page->targetEmail + "?subject=", 0), 0u);
  EXPECT_EQ(opened[0].find("cc="), std::string::npos);
  RunFor(0.4);
  EXPECT_FALSE(page->gameObject().activeSelf());
}

// The record keeps growing, so after round n there must be exactly n show entries and, once the
// list is closed, n hide entries.
TEST_F(PeripheryTest, EachRewardListOpeningShowsTheBannerAndRewritesTheRowsAndEachCloseHidesIt) {
  RewardListUI* list = hub->rewardListUI.get();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->ReeardItemlist.empty());
  for (int round = 1; round <= 2; ++round) {
    // Spoils one row before each opening, so the right text afterwards can come just from a new
    // write and not from the previous round.
    list->ReeardItemlist[0]->Tip_txt->setText("stale");
    hub->AniOpenOtherUI(list->Cg());
    Steps(2);
    EXPECT_EQ(Count("ShowBanner " + M_SDK::bannerAdUnitId()), static_cast<size_t>(round));
    EXPECT_EQ(list->ReeardItemlist[0]->Tip_txt->text(), list->reWardCfg->EntryList()[0]->mContent());
    EXPECT_EQ(list->ReeardItemlist[2]->Pro_txt->text(), list->reWardCfg->EntryList()[2]->mProbability());
    list->Close();
    RunFor(0.4);
    EXPECT_EQ(Count("HideBanner " + M_SDK::bannerAdUnitId()), static_cast<size_t>(round));
  }
}

// --- rating prompt ---

class RatingTest : public PeripheryTest {
 public:
  // A reward dialog opened and closed, as the dialogs count and ask.
  void RewardDialog() {
    // Mimics what the reward dialogs do: count up, then ask once the count is above 4. The fifth
    // call is the first to ask, and opening the prompt sets the count back to 0.
    PlayerDataManager::UIGradeNum(PlayerDataManager::UIGradeNum() + 1);
    if (PlayerDataManager::UIGradeNum() > 4) hub->ShowAppraise();
    Steps(3);
  }
  // Null while no prompt exists, which is how the tests tell a closed prompt from an open one.
  Appraise::Appraise* Prompt() { return Appraise::Appraise::Instance(); }
};

TEST_F(RatingTest, TheFifthRewardDialogOpensThePromptAndFourDoNot) {
  for (int i = 0; i < 4; ++i) RewardDialog();
  EXPECT_EQ(Prompt(), nullptr);
  RewardDialog();
  ASSERT_NE(Prompt(), nullptr);
  EXPECT_EQ(PlayerDataManager::UIGradeNum(), 0);
}

TEST_F(RatingTest, StarsLightUpToTheTappedOne) {
  for (int i = 0; i < 5; ++i) RewardDialog();
  Appraise::Appraise* p = Prompt();
  ASSERT_NE(p, nullptr);
  // Draws the row as text, a star for each lit entry and a dot for each dark one. What lights up
  // is the first child of a star, not the star object, which stays active as the button.
  auto lit = [&] {
    std::string s;
    for (auto& star : p->starList) s += star->transform().GetChild(0)->gameObject().activeSelf() ? '*' : '.';
    return s;
  };
  p->starList[2]->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(lit(), "***..");
  EXPECT_FLOAT_EQ(p->appraiseScore, 3);
  // Tapping a lower star has to darken the later ones too: index 0 after index 2 goes from three
  // lit to one, and the score follows.
  p->starList[0]->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(lit(), "*....");
  EXPECT_FLOAT_EQ(p->appraiseScore, 1);
}

struct ScoreCase {
  // Zero-based, so index 3 is four stars.
  int star;  // index tapped; -1 none
  bool review;
};
class RatingScore : public RatingTest, public ::testing::WithParamInterface<ScoreCase> {};

// Confirming finishes the prompt whatever the score, even with no star tapped. The score decides
// just whether the review flow is requested: index 2 is three stars and asks for none, index 3 is
// four stars and does.
TEST_P(RatingScore, ConfirmFinishesForGoodAndOnlyFourOrFiveStarsAskForAReview) {
  for (int i = 0; i < 5; ++i) RewardDialog();
  Appraise::Appraise* p = Prompt();
  ASSERT_NE(p, nullptr);
  if (GetParam().star >= 0) p->starList[GetParam().star]->GetComponent<platform::Button>()->onClick.Invoke();
  p->determineBtn->onClick.Invoke();
  EXPECT_TRUE(PlayerDataManager::AppraiseFinished());
  // Gives the dialog time to close and the review request time to come back before either is
  // examined.
  RunFor(0.5);
  EXPECT_EQ(Prompt(), nullptr) << "closed and destroyed";
  const bool asked = std::count(review->calls().begin(), review->calls().end(), "RequestFlow") > 0;
  EXPECT_EQ(asked, GetParam().review);
  // The review outlives the dialog: the launch follows the request after the dialog is gone.
  EXPECT_EQ(std::count(review->calls().begin(), review->calls().end(), "LaunchFlow") > 0, GetParam().review);
  // The flag has to drop in each case, with or without a review.
  EXPECT_FALSE(AppraiseManager::Instance().reviewInFlight());
  // Counts up to the threshold once more, so the prompt stays away because it is finished and not
  // because the count is low.
  for (int i = 0; i < 5; ++i) RewardDialog();
  EXPECT_EQ(Prompt(), nullptr) << "never again";
}

INSTANTIATE_TEST_SUITE_P(Scores, RatingScore,
                         ::testing::Values(ScoreCase{-1, false}, ScoreCase{2, false}, ScoreCase{3, true},
                                           ScoreCase{4, true}));

// Closing differs from confirming: AppraiseFinished stays false, and IsStart is what holds the
// prompt back. That flag belongs to a day and can be set again later.
TEST_F(RatingTest, CloseShutsThePromptUntilALaterDay) {
  for (int i = 0; i < 5; ++i) RewardDialog();
  ASSERT_NE(Prompt(), nullptr);
  Prompt()->closeBtn->onClick.Invoke();
  RunFor(0.5);
  EXPECT_EQ(Prompt(), nullptr);
  EXPECT_FALSE(PlayerDataManager::AppraiseFinished());
  EXPECT_FALSE(AppraiseManager::Instance().PingFenData->IsStart.Value());
  for (int i = 0; i < 5; ++i) RewardDialog();
  EXPECT_EQ(Prompt(), nullptr);

  // A launch the same day keeps it shut; one on the next calendar day enables it again.
  AppraiseManager::Instance().Init();
  EXPECT_FALSE(AppraiseManager::Instance().PingFenData->IsStart.Value());
  const std::string today = DateTime::Now().DayText();
  // Moves the stored day back by 86400 seconds instead of moving the clock. InitDaily then finds a
  // day other than today, enables the prompt and stores today's text.
  AppraiseManager::Instance().PingFenData->Time.SetValue(
      DateTime::FromUnixSeconds(static_cast<int64_t>(platform::Time::Now()) - 86400)->DayText());
  AppraiseManager::Instance().InitDaily();
  EXPECT_TRUE(AppraiseManager::Instance().PingFenData->IsStart.Value());
  EXPECT_EQ(AppraiseManager::Instance().PingFenData->Time.Value(), today);
  // Asks the hub directly, so this part does not depend on the dialog count.
  hub->ShowAppraise();
  Steps(3);
  EXPECT_NE(Prompt(), nullptr);
}

TEST_F(RatingTest, AFailedLoadLetsALaterRequestTryAgain) {
  // The catalog entry points to a template that does not exist, which makes the load fail after
  // the request was accepted.
  assets->SetCatalog({{AppraiseManager::Path, {{"type", "template"}, {"template", "NoSuchDialog"}}}});
  hub->ShowAppraise();
  Steps(3);
  EXPECT_EQ(Prompt(), nullptr);
  // The loading mark must be cleared on failure as well; left set, it would hold back the second
  // request below.
  EXPECT_FALSE(AppraiseManager::Instance().inLoadingApprasise);
  assets->SetCatalog({{AppraiseManager::Path, {{"type", "template"}, {"template", AppraiseManager::Path}}}});
  hub->ShowAppraise();
  Steps(3);
  EXPECT_NE(Prompt(), nullptr);
}

// --- vibration and referrer ---

TEST(Periphery, VibrationGoesToTheVibratorAndTheReferrerWaitsForAnAnswer) {
  // The history is shared by the process, so it is emptied before counting and again for the next
  // test.
  platform::Vibrator::ClearHistory();
  M_VibrationManager::instance().Vibrate(50);
  M_VibrationManager::instance().Vibrate(50);
  ASSERT_EQ(platform::Vibrator::history().size(), 2u);
  EXPECT_EQ(platform::Vibrator::history()[0].timingsMs, std::vector<int64_t>{50});
  EXPECT_EQ(&M_VibrationManager::instance(), &M_VibrationManager::instance());
  platform::Vibrator::ClearHistory();

  auto& maker = platform::MakerInstallReferrer::self();
  maker.Clear();
  std::vector<std::string> heard;
  // Registers before there is an answer. The callback must stay silent until Answer is called, and
  // then run once with the text unchanged.
  ReferrerReceiver::getInstallReferrer([&](const std::string& r) { heard.push_back(r); }, true);
  EXPECT_TRUE(heard.empty());
  maker.Answer("utm_source=test");
  EXPECT_EQ(heard, std::vector<std::string>{"utm_source=test"});
  maker.Clear();
}

// --- developer panel ---

#ifdef PLONQ_DEV_TOOLS
TEST(DebbugUIParse, TextsReadAsThirtyTwoBitNumbersAndNumbersBeyondAreRefused) {
  // There are two kinds of bad input. Text that is not a number reads as 0, while a number outside
  // 32 bits gives no value at all: 2147483647 is the largest that fits, and one more is refused.
  EXPECT_EQ(DebbugUI::ParseField("42"), 42);
  EXPECT_EQ(DebbugUI::ParseField(" -7 "), -7);
  EXPECT_EQ(DebbugUI::ParseField(""), 0);
  EXPECT_EQ(DebbugUI::ParseField("abc"), 0);
  EXPECT_EQ(DebbugUI::ParseField("12x"), 0);
  EXPECT_EQ(DebbugUI::ParseField("2147483647"), 2147483647);
  EXPECT_EQ(DebbugUI::ParseField("2147483648"), std::nullopt);
  EXPECT_EQ(DebbugUI::ParseField("99999999999999999999999"), std::nullopt);
}

class DevPanelTest : public PeripheryTest {
 public:
  void SetUp() override {
    PeripheryTest::SetUp();
    // The scope lasts until SetUp returns, so the whole developer scene is built inside it.
    platform::Scene::BuildScope build(scene());
    page = DevScene::Build(scene(), &hub->transform());
    panel = DebbugUI::ins;
  }
  // The key press is handled during the following frames. The panel pointer is read again
  // afterwards, as it was null while the panel was closed.
  void OpenPanel() {
    platform::Keyboard::PushKeyDown('p');
    Steps(2);
    panel = DebbugUI::ins;
  }
  DebugLogPage* page = nullptr;
  DebbugUI* panel = nullptr;
};

TEST_F(DevPanelTest, ThePanelIsAbsentUntilOpenedThenShowsMinutesAndSavesThemBack) {
  EXPECT_EQ(DebbugUI::ins, nullptr) << "a closed panel leaves the ads as a player's";
  EXPECT_EQ(DebugLogPage::ins, page);
  // The field shows whole minutes, so 119 seconds appear as 1. Saving writes 1 * 60 = 60 back, and
  // the odd 59 seconds are lost.
  PlayerDataManager::TodayClockOnlineTime(119);
  PlayerDataManager::Coin(1234);
  OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->time->text(), "1");
  EXPECT_EQ(panel->coin->text(), "1234");
  panel->btnSave->onClick.Invoke();
  EXPECT_EQ(PlayerDataManager::TodayClockOnlineTime(), 60);
  EXPECT_EQ(PlayerDataManager::Coin(), 1234);

  // Unreadable text counts as 0 and is saved, unlike a number that is too large, which stops the
  // save.
  panel->coin->setText("not a number");
  panel->btnSave->onClick.Invoke();
  EXPECT_EQ(PlayerDataManager::Coin(), 0);

  PlayerDataManager::Money(5000);
  // Fills the fields from the stored values again, so that just the two fields edited next differ
  // from them.
  panel->OnEnable();
  // One above the 32-bit maximum. The coin field is valid, so the unchanged coin count shows that
  // all fields are checked before any is stored.
  panel->money->setText("2147483648");
  panel->coin->setText("77");
  panel->btnSave->onClick.Invoke();
  EXPECT_EQ(PlayerDataManager::Money(), 5000) << "refused, not stored as 0";
  EXPECT_EQ(PlayerDataManager::Coin(), 0) << "nothing of a refused save is applied";
  EXPECT_FALSE(panel->message.empty());
}

TEST_F(DevPanelTest, TheWipeClearsTheLanguageKeyAndTheSavedDataFiles) {
  OpenPanel();
  ASSERT_NE(panel, nullptr);
  auto* store = platform::Context::Get<platform::PrefsStore>();
  store->SetInt(I18NManager::SAVE_KEY, 1);
  AppraiseManager::Instance().Init();  // writes the rating record's file
  // The path is read and the file's existence confirmed before the wipe; otherwise a wrong path
  // would pass as a deleted file.
  const std::string saved = AppraiseManager::Instance().PingFenData->FilePath();
  ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
  // The wipe also covers this file in the same data directory, although it does not belong to the
  // rating record.
  std::ofstream(dir.path() / "logo.png") << "reward card data";
  panel->btn_clearAllUserData->onClick.Invoke();
  EXPECT_FALSE(store->HasKey(I18NManager::SAVE_KEY));
  EXPECT_FALSE(std::filesystem::exists(saved));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "logo.png"));
  EXPECT_TRUE(platform::Application::quitRequested());
  // The wipe asks the application to quit, and that request is process-wide, so it is withdrawn
  // for the tests that follow.
  platform::Application::ResetQuit();
}

TEST_F(DevPanelTest, TheOfferWallHandlersLeaveTheControllerAtTheFirstAnswer) {
  OpenPanel();
  ASSERT_NE(panel, nullptr);
  M_AdController* ads = M_AdController::Instance();
  ASSERT_NE(ads, nullptr);
  // Other parts may listen to this event too, so the counts are compared with this starting value.
  const size_t before = ads->onOfferwallComplete.count();
  panel->打开积分墙->onClick.Invoke();
  panel->打开积分墙->onClick.Invoke();  // asked twice: still one pair of handlers
  EXPECT_EQ(ads->onOfferwallComplete.count(), before + 1);
  EXPECT_EQ(ads->rv_from, "test");
  // An error is one of the two possible answers. It must remove both handlers, the one for
  // completion included, or a later answer would reach the panel again.
  ads->OnOfferwallError("test");
  EXPECT_EQ(ads->onOfferwallComplete.count(), before);
  EXPECT_EQ(ads->onOfferwallError.count(), 0u);
}

TEST_F(DevPanelTest, KeyJStartsTheSlotMachineThroughTheBoardsHook) {
  int starts = 0;
  auto& hooks = BottomSlotsManager::hooks();
  // The hooks are shared by the process. The old one is put back before the result is checked.
  auto before = hooks.startSlotMachine;
  hooks.startSlotMachine = [&] { ++starts; };
  platform::Keyboard::PushKeyDown('j');
  Steps(2);
  hooks.startSlotMachine = before;
  EXPECT_EQ(starts, 1);
}
#endif

}  // namespace
}  // namespace Plonq::test
