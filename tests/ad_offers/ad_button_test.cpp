/*
 * Tests which offer the ad button gets and what follows from it. The first test reads the shipped
 * tables and holds them to the rules the draw depends on. The fixture's tests load a small table
 * of two bands instead, so each result can be worked out by hand, and where the player's money or
 * the last offer matters the test sets it first. The closing test covers the countdown text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ad_offers/AdDialogUI.h"
#include "ad_offers/BtnAdController.h"
#include "player_state/PlayerDataManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using test::HubTest;

// A file that can't be opened gives an empty string, so callers should check for that before
// parsing.
std::string ReadAsset(const std::string& rel) {
  std::ifstream in(std::string(PLONQ_ASSETS_DIR) + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ShippedAdTables, EveryBandMeetsTheOfferInvariantsAndTheLadderHasItsTenLevels) {
  const std::string text = ReadAsset("tables/AdButtonConfig.json");
  ASSERT_FALSE(text.empty());
  const AdButtonBands t = AdButtonBands::Parse(text);
  // Every row of the file was read (no row dropped for an unknown type).
  const auto raw = nlohmann::json::parse(text);
  ASSERT_EQ(t.bands.size(), raw.size());
  for (const auto& [threshold, band] : t.bands) {
    SCOPED_TRACE("band " + std::to_string(threshold));
    EXPECT_EQ(band.size(), raw[std::to_string(threshold)].size());
    std::map<BtnAdType, int> n;
    bool drawable = false;
    for (const auto& b : band) {
      ++n[b->type];
      // BigBomb and SlowDown never enter the draw, so a band needs some other offer with a
      // positive weight.
      if (b->type != BtnAdType::BigBomb && b->type != BtnAdType::SlowDown && b->probability > 0)
        drawable = true;
      // The controller holds these two offers on its own, outside the bands, so no band may list
      // them.
      EXPECT_NE(b->type, BtnAdType::AdBigMoney);
      EXPECT_NE(b->type, BtnAdType::AdBigCoin);
      // These types run for a time, so they need a duration above zero.
      if (b->type == BtnAdType::Rewardx2 || b->type == BtnAdType::Unstoppable ||
          b->type == BtnAdType::SlowDown) {
        EXPECT_GT(b->duration, 0);
      }
      EXPECT_FALSE(b->miniTitle.empty() || b->title.empty() || b->introduce.empty());
    }
    EXPECT_TRUE(drawable);
    // Indexing the map adds a missing type with count 0, so an absent offer fails here, and the
    // loop below catches duplicates of the others.
    EXPECT_EQ(n[BtnAdType::AddBall], 1);
    EXPECT_EQ(n[BtnAdType::OneMoreSlots], 1);
    for (const auto& [type, count] : n) EXPECT_EQ(count, 1) << BtnAdTypeName(type);
  }
  // The terms of every offer and of the two fixed ones read as text in English.
  const auto terms = nlohmann::json::parse(ReadAsset("localization/terms.json"))["English"];
  for (int i = 1; i <= 13; ++i)
    for (const char* p : {"tm", "tt", "td"}) EXPECT_TRUE(terms.contains(p + std::to_string(i))) << p << i;
}

class AdButtonTest : public HubTest {
 protected:
  void SetUp() override {
    Wake();
    // BigBomb and SlowDown get a far larger weight than SpinNow to show that weight doesn't let
    // them in. AddBall and OneMoreSlots have no weight, yet are expected among the drawable
    // offers.
    offers->LoadConfig(R"({
      "500": [{"type": "SpinNow", "probability": 1, "duration": 0},
              {"type": "BigBomb", "probability": 50}, {"type": "SlowDown", "probability": 50, "duration": 8},
              {"type": "AddBall", "addQty": 30}, {"type": "OneMoreSlots"}],
      "100": [{"type": "Rewardx2", "probability": 1, "duration": 10},
              {"type": "AddBall", "addQty": 30}, {"type": "OneMoreSlots"}]
    })");
    Steps(1);
  }
  // Reduces the weighted list to its types, so the order and the weights don't affect the
  // comparison.
  std::set<BtnAdType> Drawable() const {
    std::set<BtnAdType> out;
    for (const auto& [b, w] : offers->probabilityConfig) out.insert(b->type);
    return out;
  }
};

TEST_F(AdButtonTest, TheBandIsTheFirstThresholdAtOrAboveTheMoneyElseTheHighest) {
  struct Case {
    int64_t money;
    BtnAdType drawn;
  };
  // 100 still belongs to the lower band and 101 moves on to the band of 500. 5,000,000 lies above
  // both thresholds and keeps the highest.
  for (const Case c :
       {Case{0, BtnAdType::Rewardx2}, Case{100, BtnAdType::Rewardx2}, Case{101, BtnAdType::SpinNow},
        Case{500, BtnAdType::SpinNow}, Case{5'000'000, BtnAdType::SpinNow}}) {
    PlayerDataManager::Money(c.money);
    offers->UpdateCurrentConfig();
    // BigBomb and SlowDown are never in the draw, whatever their weight.
    EXPECT_EQ(Drawable(), (std::set<BtnAdType>{c.drawn, BtnAdType::AddBall, BtnAdType::OneMoreSlots}))
        << c.money;
  }
}

TEST_F(AdButtonTest, TheDrawBoundariesAndTheSwapsAgainstTheLastOffer) {
  PlayerDataManager::Money(0);
  struct Case {
    int r;
    const char* last;  // "none", "money", "coin"
    const char* want;  // "money", "coin", "band"
  };
  // With no last offer, draws up to 41 give money, 42 to 59 coins and the rest the band. After
  // money, 14 gives coins but 15 and 41 give the band. After coins, 42 and 59 give money.
  for (const Case c : {Case{41, "none", "money"}, Case{42, "none", "coin"}, Case{59, "none", "coin"},
                       Case{60, "none", "band"}, Case{0, "none", "money"}, Case{99, "none", "band"},
                       Case{14, "money", "coin"}, Case{15, "money", "band"}, Case{41, "money", "band"},
                       Case{42, "coin", "money"}, Case{59, "coin", "money"}, Case{42, "money", "coin"}}) {
    SCOPED_TRACE(std::to_string(c.r) + " after " + c.last);
    // Lets ChooseOffer draw anew; when it is false the recorded offer is repeated, as the end of
    // this test shows.
    offers->isLastGet = true;
    offers->lastAdButton = std::string(c.last) == "money"  ? offers->adBigMoneyAdButton
                           : std::string(c.last) == "coin" ? offers->adBigCoinAdButton
                                                           : nullptr;
    auto got = offers->ChooseOffer(c.r);
    ASSERT_TRUE(got);
    const std::string want = c.want;
    if (want == "money")
      EXPECT_EQ(got, offers->adBigMoneyAdButton);
    else if (want == "coin")
      EXPECT_EQ(got, offers->adBigCoinAdButton);
    else
      EXPECT_TRUE(Drawable().count(got->type));
    EXPECT_EQ(offers->lastAdButton, got);
  }
  // After a restart the recorded offer comes back whatever the draw.
  offers->isLastGet = true;
  offers->lastAdButton = nullptr;
  auto first = offers->ChooseOffer(41);
  offers->AgainSyncStartCountDown();
  EXPECT_FALSE(offers->isLastGet);
  // The recorded offer is money, after which these draws would otherwise give coins twice and then
  // the band twice.
  for (int r : {0, 42, 60, 99}) EXPECT_EQ(offers->ChooseOffer(r), first);
}

TEST_F(AdButtonTest, TwoRestartsInARowLeaveOnePendingRun) {
  offers->AgainSyncStartCountDown();
  // Kept before the second restart replaces the field, so the old timer can still be examined.
  auto firstTimer = offers->syncStartCountDownTimer;
  offers->AgainSyncStartCountDown();
  ASSERT_TRUE(firstTimer && offers->syncStartCountDownTimer);
  EXPECT_TRUE(firstTimer->isCancelled());
  EXPECT_FALSE(offers->syncStartCountDownTimer->isDone());
  EXPECT_FALSE(offers->pauseSyncStartCountDown);
}

TEST_F(AdButtonTest, ARepeatedBuffGrantRestartsTheFullDurationOfTheCurrentOffer) {
  offers->currentAdButton = offers->GetAdButtonByType(BtnAdType::Rewardx2);
  ASSERT_TRUE(offers->currentAdButton);
  offers->Rewardx2 = true;
  // 60 steps make one second. The second grant comes at 6 s, so the buff is still on at 12 s and
  // off at 17 s, 11 s after that grant.
  Steps(6 * 60);
  EXPECT_TRUE(offers->Rewardx2);
  offers->Rewardx2 = true;
  Steps(6 * 60);
  EXPECT_TRUE(offers->Rewardx2) << "the second grant counts 10 s from itself";
  Steps(5 * 60);
  EXPECT_FALSE(offers->Rewardx2);
  EXPECT_FALSE(offers->Unstoppable);
}

TEST_F(AdButtonTest, TheDialogGetsTheOfferOnTheButtonEvenWhenTheBandHasMovedOn) {
  PlayerDataManager::Money(0);
  offers->isLastGet = true;
  offers->lastAdButton = nullptr;
  auto shown = offers->ChooseOffer(60);  // Rewardx2 from the low band
  ASSERT_EQ(shown->type, BtnAdType::Rewardx2);
  // 400 falls in the band of 500, which has no Rewardx2, so the dialog has to get the offer drawn
  // earlier, the very same object.
  PlayerDataManager::Money(400);  // the band without Rewardx2
  hub->ShowAdDialogUI(BtnAdType::Rewardx2, "", false, false);
  EXPECT_TRUE(adDialog->gameObject().activeSelf());
  EXPECT_EQ(adDialog->currentAdButton, shown);
}

TEST(AdButtonText, TheCountdownReadsSecondsAndThreeDigitMillis) {
  // Milliseconds are padded to three digits, so 48 reads 048, while seconds are not padded.
  EXPECT_EQ(BtnAdController::CountDownText(30, 986), "30s 986");
  EXPECT_EQ(BtnAdController::CountDownText(3, 0), "3s 000");
  EXPECT_EQ(BtnAdController::CountDownText(12, 48), "12s 048");
}

}  // namespace
}  // namespace Plonq
