/*
 * Checks how the service picks a card's amount, its limit and its chance, and when it refuses a
 * card. Most tests put counters straight into DataManager, ask the configuration or the service,
 * and compare the answer with the numbers of the Ladder configuration. Rungs go by rewards already
 * paid, limit bands by active days and probability bands by their own count; the band reached is
 * saved as an index. Tests that need misses seed the engine's random generator.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "platform/engine/Random.h"

namespace rcsdktest {
namespace {

class CardRulesTest : public DialogTest {
 protected:
  // Rung keys count from 1, so with n rewards paid the next rung is n + 1. Band keys are ranges
  // written as "first,last".
  static GiftCard Ladder() {
    GiftCard c = Bare();
    c.dollar = {{"1", 50}, {"2", 30}, {"3", 10}};
    c.limit = {{"1,3", 5}, {"4,999", 3}};
    c.probability = {{"1,10", 100}, {"11,500", 30}};
    Quenbrook::Sdk::Gift::ViceModel side;
    side.type_id = 2;
    side.dollar = {{"1", 20}};
    side.probability = {{"1", 40}};
    side.limit_cap = true;
    c.vice_model = {{"2", side}};
    return c;
  }
  // A seed whose first `n` draws of 1..99 all lie above `p`.
  static uint64_t SeedMissing(int n, int p) {
    // Starts at 1 so that 0 can mean no seed was found. The search uses up draws, so the caller
    // must seed again with the result.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      platform::Random::Seed(seed);
      bool all = true;
      for (int i = 0; i < n && all; ++i) all = platform::Random::Range(1, 100) > p;
      if (all) return seed;
    }
    return 0;
  }
};

TEST_F(CardRulesTest, TheLadderOffersEachRungThenTheLastOne) {
  const GiftCard card = Ladder();
  for (auto [n, cents] : {std::pair{0, 50}, {1, 30}, {2, 10}, {3, 10}, {7, 10}}) {
    DataManager::GetMainRewardTimesOfTotal(n);
    EXPECT_EQ(card.GetRewardValue(), cents) << n;
  }
  GiftCard gap = Bare();
  gap.dollar = {{"1", 50}, {"2", 30}, {"4", 10}};
  // Two paid asks for rung 3, which is absent although rung 4 exists; the value is 0 and not a
  // neighbouring rung.
  DataManager::GetMainRewardTimesOfTotal(2);
  EXPECT_EQ(gap.GetRewardValue(), 0) << "a missing rung is no card";
  EXPECT_EQ(Bare().GetRewardValue(), 0);
}

TEST_F(CardRulesTest, BandsMoveForwardOnly) {
  const GiftCard card = Ladder();
  DataManager::UserActiveDays(2);
  EXPECT_EQ(card.GetLimit(), 5);
  DataManager::UserActiveDays(4);
  EXPECT_EQ(card.GetLimit(), 3);
  EXPECT_EQ(DataManager::LimitIndex(), 1);
  DataManager::UserActiveDays(2);
  EXPECT_EQ(card.GetLimit(), 3) << "a band once left is never used again";

  DataManager::CardProbabilityTimesOfTotal(12);
  // 12 lies outside band 0, "1,10", hence -1; the main lookup moves on to "11,500" and saves index
  // 1.
  EXPECT_EQ(card.GetProbability(0), -1);
  EXPECT_EQ(card.GetMainProbability(), 30);
  EXPECT_EQ(DataManager::MainProbabilityIndex(), 1);

  GiftCard odd = Bare();
  odd.limit = {{"one,three", 9}, {"4,x", 7}};
  // The index was left at 1 above and is kept in the store, so it goes back to 0 to start at the
  // first band.
  DataManager::LimitIndex(0);
  EXPECT_EQ(odd.GetLimit(), 7) << "keys that are not integer pairs never match; the last band answers";
}

TEST_F(CardRulesTest, AtThirtyPercentTheFifthMissInARowIsForced) {
  Build(Country::Foreign, Ladder());
  GiftCard& card = *sdk->rewardData;
  card.probability = {{"1,999", 30}};
  DataManager::MainProbabilityIndex(10);
  // Five missing draws are needed, so the fifth ask cannot win by its own draw and the card must
  // come from the make-up.
  const uint64_t seed = SeedMissing(5, 30);
  ASSERT_NE(seed, 0u);
  platform::Random::Seed(seed);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(sdk->IsShowRewardCard(0)) << "miss " << i;
  EXPECT_EQ(sdk->missTimes, 4);
  EXPECT_TRUE(sdk->IsShowRewardCard(0)) << "k = 4: forced when the misses reach 5";
  EXPECT_EQ(sdk->missTimes, 0);

  // A new probability starts the count again.
  platform::Random::Seed(SeedMissing(2, 30));
  EXPECT_FALSE(sdk->IsShowRewardCard(0));
  card.probability = {{"1,999", 20}};
  // Draws above 30 miss at 20 as well. The earlier miss is dropped with the old probability, so
  // the count is 1 and not 2.
  EXPECT_FALSE(sdk->IsShowRewardCard(0));
  EXPECT_EQ(sdk->missProbability, 20);
  EXPECT_EQ(sdk->missTimes, 1);

  // Below band 10 there is no make-up at all.
  DataManager::MainProbabilityIndex(3);
  card.probability = {{"1,999", 30}};
  sdk->missTimes = 0;
  platform::Random::Seed(SeedMissing(6, 30));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(sdk->IsShowRewardCard(0));
  EXPECT_EQ(sdk->missTimes, 0);
}

TEST_F(CardRulesTest, RegionalCapsOnShowingAndGranting) {
  Build(Country::Foreign, Ladder());
  DataManager::CardProbabilityTimesOfTotal(1);  // the 100 % band
  // 9990 + 50 would be 10040; the balance is cut to the 10000 cap, yet the day's money records the
  // full 50.
  DataManager::GoldCoin(9990);
  EXPECT_TRUE(sdk->IsShowRewardCard(0));
  EXPECT_EQ(sdk->GetReward(), 50);
  EXPECT_EQ(DataManager::GoldCoin(), 10000);
  EXPECT_EQ(DataManager::GetMainRewardTimesOfTotal(), 1);
  EXPECT_EQ(DataManager::GetDailyDataByDateNow().money, 50);
  EXPECT_FALSE(sdk->IsShowRewardCard(0)) << "a full balance shows no card";

  sdk->country = Country::China;
  DataManager::GetMainRewardTimesOfTotal(0);
  DataManager::CardShowTimesOfTotal(0);
  sdk->rewardCoin = 0;  // the refused ask above chose the next rung
  DataManager::GoldCoin(2960);
  EXPECT_FALSE(sdk->IsShowRewardCard(0)) << "3010 would reach 3000";
  DataManager::GoldCoin(2900);
  EXPECT_TRUE(sdk->IsShowRewardCard(0));
  sdk->GetReward();
  EXPECT_EQ(DataManager::GoldCoin(), 2950);
  DataManager::GoldCoin(2990);
  // With no amount held, GetReward picks one itself. Even the smallest rung, 10, would bring 2990
  // to 3000.
  sdk->rewardCoin = 0;
  sdk->GetReward();
  EXPECT_EQ(DataManager::GoldCoin(), 2999) << "a China balance stays below 3000";
}

TEST_F(CardRulesTest, TheOfferStaysUntilItIsGrantedAndSideModulesCountApart) {
  Build(Country::Foreign, Ladder());
  EXPECT_EQ(sdk->GetMainRewardValue(), 50);
  // Two paid would now choose 10, but the held offer of 50 stays until GetReward pays it.
  DataManager::GetMainRewardTimesOfTotal(2);
  EXPECT_EQ(sdk->GetMainRewardValue(), 50) << "the amount a card shows is the amount it pays";
  EXPECT_EQ(sdk->GetReward(), 50);
  EXPECT_EQ(sdk->GetMainRewardValue(), 10);

  int events = 0;
  bool open = false;
  // Registered after the main grant, so the one event counted below comes from the side module's
  // grant.
  Quenbrook::Sdk::Event::MUIEventManager::Instance().AddUIEventListener(
      Quenbrook::Sdk::Event::enMUIEventID::Reward_Status_Change,
      {this, "t", [&](Quenbrook::Sdk::Event::MUIEvent& e) {
         ++events;
         open = e.m_eventParams && e.m_eventParams->bool_param1;
       }});
  EXPECT_EQ(sdk->GetViceModelReward(2), 20);
  EXPECT_EQ(DataManager::GetViceModelRewardTimesOfTotal(2), 1);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(open) << "the configuration with code 200 opens the gate";
  EXPECT_TRUE(sdk->GetViceModelIsLimitCap(2));
  EXPECT_FALSE(sdk->GetViceModelIsLimitCap(9));
  EXPECT_EQ(sdk->GetViceModelRewardValue(9), 0);
  EXPECT_FALSE(RewardGiftSDK::CheckExist(9));
  EXPECT_TRUE(RewardGiftSDK::CheckExist(2));
  EXPECT_EQ(sdk->GetViceModelProbabilityList(2), std::vector<int32_t>{40});
}

TEST_F(CardRulesTest, WithoutAConfigurationNothingShowsAndAFailedRequestIsAskedAgain) {
  Build();
  sdk->rewardData.reset();
  EXPECT_FALSE(RewardGiftSDK::CheckRewardDataSuccess());
  EXPECT_FALSE(sdk->IsShowRewardCard(0));
  EXPECT_EQ(stub.Count("GET /v2/config"), 0);
  // An error code of -1 marks a failed request: the ask is still refused, but it sends the request
  // again.
  sdk->GetDataErrorCode = -1;
  EXPECT_FALSE(sdk->IsShowRewardCard(0));
  Frame();
  EXPECT_EQ(stub.Count("GET /v2/config"), 1);
  // The bare configuration the usage report installs has no maps: no card.
  sdk->rewardData = Bare();
  EXPECT_FALSE(sdk->IsShowRewardCard(0));
}

}  // namespace
}  // namespace rcsdktest
