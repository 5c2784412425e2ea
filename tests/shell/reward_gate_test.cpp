/*
 * Checks when the hub opens its ad, money and coin dialogs and what it writes before it does. The
 * refusal cases set up one blocking condition, take a snapshot of the state a request can write,
 * make all three requests and compare with a second snapshot. The other tests follow accepted
 * requests into the dialog fields, the origin text and the "AdUI" event, and check closing.
 * Conditions are set straight on the dialogs, the board and the static BigMoneyMgr::inBigMoneyUI,
 * which the hub consults at the time of a request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using test::HubTest;

class RewardGateTest : public HubTest {
 protected:
  void SetUp() override {
    Wake();
    Steps(1);
  }

  // Everything a request may write, so a refused one can be shown to have written nothing.
  struct Snapshot {
    // Holds the pointer, so a swap to another offer row is noticed even if both rows have equal
    // contents.
    std::shared_ptr<AdButton> offer;
    bool presentBall;
    std::string freeballsFrom;
    // The added ball amount belongs to the shared offer row and not to the dialog, so a refused
    // request could change it without touching the dialog.
    int moneyNum, coinNum, addBallQty;
    std::string fromScene;
    bool dialogActive, moneyActive, coinActive;
    // A count is enough to show that nothing was sent.
    size_t adUiEvents;
  };
  Snapshot Take() {
    auto row = offers->GetAdButtonByType(BtnAdType::AddBall);
    // A missing offer row is recorded as -1, so taking a snapshot works without one. No field is
    // read from the board either, which lets the NoBoard case use it after the board is destroyed.
    return {adDialog->currentAdButton,
            adDialog->isBuy30BallClosePresentBall,
            adDialog->freeballsFrom,
            adMoney->addNum,
            adCoin->addNum,
            row ? row->addQty : -1,
            hub->fromScene,
            adDialog->gameObject().activeSelf(),
            adMoney->gameObject().activeSelf(),
            adCoin->gameObject().activeSelf(),
            Events("AdUI").size()};
  }
  // Compares field by field, so a failure names the value that was written.
  static void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.offer, b.offer);
    EXPECT_EQ(a.presentBall, b.presentBall);
    EXPECT_EQ(a.freeballsFrom, b.freeballsFrom);
    EXPECT_EQ(a.moneyNum, b.moneyNum);
    EXPECT_EQ(a.coinNum, b.coinNum);
    EXPECT_EQ(a.addBallQty, b.addBallQty);
    EXPECT_EQ(a.fromScene, b.fromScene);
    EXPECT_EQ(a.dialogActive, b.dialogActive);
    EXPECT_EQ(a.moneyActive, b.moneyActive);
    EXPECT_EQ(a.coinActive, b.coinActive);
    EXPECT_EQ(a.adUiEvents, b.adUiEvents);
  }

  // The three gated requests, each as a caller would make it.
  void AskAll() {
    // None of the three calls may open anything in the refusal cases. If one did, its open dialog
    // could block the calls after it, but the comparison would still fail on the first.
    hub->ShowAdDialogUI(BtnAdType::AddBall, "btnAddBall", false, true);
    hub->ShowAdMoneyUI(2500, "cell");
    hub->ShowAdCoinUI(900, "cell");
  }
};

struct Refusal {
  const char* name;
  // Receives the running fixture, so a row can change its dialogs or board after SetUp has woken
  // them.
  std::function<void(RewardGateTest&)> arrange;
};

class RefusalTable : public RewardGateTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTable, EveryRequestIsDroppedWithoutATrace) {
  GetParam().arrange(*this);
  // Taken after the condition is set up, because a dialog opened by the condition itself must
  // count as the starting state.
  const Snapshot before = Take();
  AskAll();
  ExpectSame(before, Take());
}

platform::GameObject& Go(platform::Behaviour* b) { return b->gameObject(); }

// Each row sets a single condition on an otherwise idle hub, so a row that fails points to the one
// check that no longer blocks.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RefusalTable,
    ::testing::Values(
        Refusal{"BigMoneyDialogUp", [](RewardGateTest&) { BigMoneyMgr::inBigMoneyUI = true; }},
        Refusal{"AdDialogOpen", [](RewardGateTest& t) { Go(t.adDialog).SetActive(true); }},
        Refusal{"CoinDialogOpen", [](RewardGateTest& t) { Go(t.adCoin).SetActive(true); }},
        Refusal{"MoneyDialogOpen", [](RewardGateTest& t) { Go(t.adMoney).SetActive(true); }},
        Refusal{"AwardDialogOpen", [](RewardGateTest& t) { Go(t.award).SetActive(true); }},
        Refusal{"LotteryView",
                [](RewardGateTest& t) { t.game->currentGameViewType = GameViewType::BlColorBallGame; }},
        Refusal{"ScratchCardView",
                [](RewardGateTest& t) { t.game->currentGameViewType = GameViewType::ScratchCard; }},
        Refusal{"RedeemView",
                [](RewardGateTest& t) { t.game->currentGameViewType = GameViewType::RedeemUI; }},
        Refusal{"CapsuleView", [](RewardGateTest& t) { t.game->currentGameViewType = GameViewType::NiuDan; }},
        Refusal{"FruitView", [](RewardGateTest& t) { t.game->currentGameViewType = GameViewType::Fruit; }},
        Refusal{"NoBoard", [](RewardGateTest& t) { t.scene().DestroyImmediate(&Go(t.game)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardGateTest, AskingForTheMoneyDialogWhileTheCoinDialogIsOpenChangesNothing) {
  hub->ShowAdCoinUI(900, "cell");
  ASSERT_TRUE(Go(adCoin).activeSelf());
  ASSERT_EQ(Events("AdUI").size(), 1u);
  // A marker that differs from the 2500 asked for, so a value written before the refusal would be
  // seen.
  adMoney->addNum = 77;
  hub->ShowAdMoneyUI(2500, "cell");
  EXPECT_EQ(adMoney->addNum, 77);
  EXPECT_FALSE(Go(adMoney).activeSelf());
  EXPECT_EQ(Events("AdUI").size(), 1u);
}

TEST_F(RewardGateTest, ThePropDialogAndSureToWinDoNotBlock) {
  // These two dialogs are open as well but are not among the blocking ones, so the request must go
  // through as if they were closed.
  Go(daoju).SetActive(true);
  Go(sureToWin).SetActive(true);
  hub->ShowAdMoneyUI(2500, "bigMoneyCell");
  EXPECT_TRUE(Go(adMoney).activeSelf());
  EXPECT_EQ(adMoney->addNum, 2500);
  auto sent = Events("AdUI");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["properties"]["type"], "adMoney");
  EXPECT_EQ(sent[0]["properties"]["from"], "bigMoneyCell");
}

// The origin goes into the event unchanged, and the amount goes into the dialog.
TEST_F(RewardGateTest, CoinDialogOpensAndSaysWhereFrom) {
  hub->ShowAdCoinUI(900, "bigCoinCell");
  EXPECT_TRUE(Go(adCoin).activeSelf());
  EXPECT_EQ(adCoin->addNum, 900);
  auto sent = Events("AdUI");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["properties"]["type"], "adCoin");
  EXPECT_EQ(sent[0]["properties"]["from"], "bigCoinCell");
}

struct AddBallCase {
  const char* name;
  BtnAdType type;
  const char* from;
  bool superGift, presentBall;
  int qty;
  // Expected value of isBuy30BallClosePresentBall after the request, which need not equal the
  // presentBall argument.
  bool presentAfter;
  // Expected origin on the hub, which can differ from the text passed in.
  const char* fromScene;
};

class AdDialogTable : public RewardGateTest, public ::testing::WithParamInterface<AddBallCase> {};

TEST_P(AdDialogTable, FillsTheOfferBeforeOpening) {
  const AddBallCase& c = GetParam();
  // Starts as true, so the rows that expect false prove that the request writes the flag each
  // time.
  adDialog->isBuy30BallClosePresentBall = true;
  hub->ShowAdDialogUI(c.type, c.from, c.superGift, c.presentBall);
  ASSERT_TRUE(Go(adDialog).activeSelf());
  // The dialog must hold the very row of the offer table and not a copy, and the amount is then
  // read through it.
  ASSERT_EQ(adDialog->currentAdButton, offers->GetAdButtonByType(c.type));
  EXPECT_EQ(adDialog->currentAdButton->addQty, c.qty);
  EXPECT_EQ(adDialog->isBuy30BallClosePresentBall, c.presentAfter);
  EXPECT_EQ(adDialog->freeballsFrom, c.from);
  EXPECT_EQ(hub->fromScene, c.fromScene);
  // The hub sends nothing itself: the one event is the dialog's own, sent as it opens.
  const auto events = Events("AdUI");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dump().find("\"adButton\"") != std::string::npos, true);
}

// With both flags set, superGift wins: 45 balls and no present-ball mark. With presentBall alone
// it is 30 and the mark is set. The caller text "freeBall_click_scene" is stored on the hub as
// "screenAddBall", while the dialog keeps it as passed. For Rewardx2 both flags are ignored, the
// amount stays 12, and the hub stores the type's name.
INSTANTIATE_TEST_SUITE_P(Offers, AdDialogTable,
                         ::testing::Values(AddBallCase{"SuperGift", BtnAdType::AddBall, "btnAddBall", true,
                                                       true, 45, false, "btnAddBall"},
                                           AddBallCase{"PresentBall", BtnAdType::AddBall,
                                                       "freeBall_click_scene", false, true, 30, true,
                                                       "screenAddBall"},
                                           AddBallCase{"PlainAddBall", BtnAdType::AddBall, "btnAddBall",
                                                       false, false, 30, false, "btnAddBall"},
                                           AddBallCase{"OtherTypeKeepsTheTableAmount", BtnAdType::Rewardx2,
                                                       "adButton", true, true, 12, false, "Rewardx2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardGateTest, ARequestWithoutAnOfferRowIsRefusedWithALog) {
  // An empty table leaves each type without a row, so the lookup finds nothing. The request must
  // stop before it replaces the offer, flag and origin compared below.
  offers->LoadConfig("{}");
  const Snapshot before = Take();
  hub->ShowAdDialogUI(BtnAdType::AddBall, "btnAddBall", false, true);
  EXPECT_FALSE(Go(adDialog).activeSelf());
  EXPECT_EQ(adDialog->currentAdButton, before.offer);
  EXPECT_EQ(adDialog->isBuy30BallClosePresentBall, before.presentBall);
  EXPECT_EQ(hub->fromScene, before.fromScene);
  EXPECT_TRUE(log.Contains("no AddBall offer"));

  // Any other type without a row is refused as well: the dialog would show and pay nothing.
  hub->ShowAdDialogUI(BtnAdType::SpinNow, "adButton", false, false);
  EXPECT_FALSE(Go(adDialog).activeSelf());
  EXPECT_TRUE(log.Contains("no SpinNow offer"));
}

TEST_F(RewardGateTest, CloseAdMoneyUIClosesBothDialogsAndClearsTheBigMoneyFlag) {
  hub->ShowAdCoinUI(900, "cell");
  // Set active directly, because a request for the money dialog is refused while the coin dialog
  // is open.
  Go(adMoney).SetActive(true);
  // Raised after the coin request, which it would otherwise have blocked.
  BigMoneyMgr::inBigMoneyUI = true;
  hub->CloseAdMoneyUI();
  EXPECT_FALSE(BigMoneyMgr::inBigMoneyUI);
  // The flag drops at once, but the dialogs go inactive after their closing animation, so frames
  // have to run first.
  RunFor(0.35);
  EXPECT_FALSE(Go(adCoin).activeSelf());
  EXPECT_FALSE(Go(adMoney).activeSelf());
}

}  // namespace
}  // namespace Plonq
