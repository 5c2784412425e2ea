/*
 * A list macro: the caller passes a macro as X and gets it expanded once per row, so whatever is
 * built from the rows stays in step. The default and reset words come from PlayerDataTable in
 * PlayerDataKeyInfo.h and must be in scope where a row is used as values. A literal's type picks
 * the overload: false fills the flag, 0 the number, so it has to suit the row's kind. Default and
 * reset are independent: NoAdGetBallCount starts at 6 but is reset to 3. Go by the reset column,
 * not the name: TodaySpecialHoleTriggerTimes has NoReset.
 */
#pragma once

// Every saved key of the player state, once. Each row:
//   X(key, property, kind, default, daily reset, developer read-out, access, key text)
// key       the stored key, letter for letter (odd spellings are the stored format; never fix them)
// property  the PlayerDataManager accessor; the key's name unless the row says otherwise
// kind      Int, Long, Float, Double, Bool, Text, DateTime, Json, or Constant (no stored entry)
// default   what a read gives while the key holds nothing; BoardDay: the board's day text,
//           SyncDay: PropertyManager::SyncGetServerTimeDay(), FirstRead: made and stored on first read
// reset     what the daily reset writes on the first start of a new day
// read-out  the developer panel's text that mirrors the value while the panel exists
// access    Plain: the accessors are generated; Custom: written by hand in PlayerDataManager
// key text  Member: an enumeration member's name; Fixed: a fixed text key of the class
//
// PLONQ_PLAYER_DATA_MEMBER_KEYS are the members of PlayerDataManager::PlayerDataPrefsKey in order
// (the member's number is never stored); PLONQ_PLAYER_DATA_FIXED_KEYS are the fixed text keys that
// are no member. FlyBoxGiftOpen and RainBowStepCount are both: one row, one stored entry.

// clang-format off
#define PLONQ_PLAYER_DATA_MEMBER_KEYS(X) \
  X(Coin, Coin, Int, 0, NoReset, NoMirror, Custom, Member) \
  X(Money, Money, Long, 0, NoReset, NoMirror, Plain, Member) \
  X(Ball, Ball, Int, 100, NoReset, NoMirror, Plain, Member) \
  X(GoldWood, GoldWood, Int, 0, NoReset, NoMirror, Custom, Member) \
  X(NextShowMoneyBigTipsMoney, NextShowMoneyBigTipsMoney, Int, 100, NoReset, NoMirror, Plain, Member) \
  X(BlColorBall_WinNum, BlColorBallWinNum, Json, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(BlCOlorBall_Progress, BlColorBallProgress, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(BlCOlorBall_RunTimes, BlColorBallRunTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(BlColorBallGuideProgress, BlColorBallGuideProgress, Int, 2, NoReset, NoMirror, Plain, Member) \
  X(MainGameGuideProgress, MainGameGuideProgress, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(AddFreeBallsTimes, AddFreeBallsTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(AddFreeBallsDateTime, AddFreeBallsDateTime, Text, "", NoReset, NoMirror, Plain, Member) \
  X(BlColorBallCd, BlColorBallCd, Text, "", NoReset, NoMirror, Plain, Member) \
  X(RunSlotMachineTimes, RunSlotMachineTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(NewPlayer, NewPlayer, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(BlColorBallAdFreeTimes, BlColorBallAdFreeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(BlColorBallAdFreeDateTime, BlColorBallAdFreeDateTime, Text, "", NoReset, NoMirror, Plain, Member) \
  X(BlColorBallGameViewClickAdFreeTimes, BlColorBallGameViewClickAdFreeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(FreeballClickFreeTimes, FreeballClickFreeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(ShowFreeballAdUITimes, ShowFreeballAdUITimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(RegisterDateTime, RegisterDateTime, Text, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(SameDayOpenTimes, SameDayOpenTimes, Int, 0, NoReset, NoMirror, Custom, Member) \
  X(LimitMoney, LimitMoney, Constant, 9999999, NoReset, NoMirror, Custom, Member) \
  X(PauseTime, PauseTime, Text, "", NoReset, NoMirror, Plain, Member) \
  X(ProcessTrack_CanDotMoney, ProcessTrack_CanDotMoney, Json, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(ProcessTrack_RoundMoney, ProcessTrack_RoundMoney, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(ProcessTrack_CanDotCoin, ProcessTrack_CanDotCoin, Json, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(Applied_Money, Applied_Money, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(Applied_Coin, Applied_Coin, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(RvCompleteTimes, RvCompleteTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(SlotMachineCostBallCount, SlotMachineCostBallCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(UnlockLastPowerballTime, UnlockLastPowerballTime, DateTime, BoardDay, NoReset, NoMirror, Plain, Member) \
  X(PbFrom_last_time, PbFrom_last_time, Double, 0, NoReset, NoMirror, Plain, Member) \
  X(PbFrom_last_num, PbFrom_last_num, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(PbFrom_last_day_count, PbFrom_last_day_count, Double, 0, NoReset, NoMirror, Plain, Member) \
  X(PbFrom_powerballADS_count, PbFrom_powerballADS_count, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(DlFrom_last_time, DlFrom_last_time, Double, 0, NoReset, NoMirror, Plain, Member) \
  X(DlTotal_ball_count, DlTotal_ball_count, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(DlTotal_ad_count, DlTotal_ad_count, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(DlOneDollarTime, DlOneDollarTime, DateTime, BoardDay, NoReset, NoMirror, Plain, Member) \
  X(DlAddHalfOneDollarIndex, DlAddHalfOneDollarIndex, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CoinFrom_last_time, CoinFrom_last_time, Double, 0, NoReset, NoMirror, Plain, Member) \
  X(CoinTotal_ball_count, CoinTotal_ball_count, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CoinTotal_ad_count, CoinTotal_ad_count, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(Coin1wTime, Coin1wTime, DateTime, BoardDay, NoReset, NoMirror, Plain, Member) \
  X(CoinRedeemTime, CoinRedeemTime, Float, 0, NoReset, NoMirror, Plain, Member) \
  X(DollarRedeemTime, DollarRedeemTime, Float, 0, NoReset, NoMirror, Plain, Member) \
  X(PowerBallRedeemTime, PowerBallRedeemTime, Float, 0, NoReset, NoMirror, Plain, Member) \
  X(ConsecutiveLoginDay, ConsecutiveLoginDay, Int, 1, NoReset, NoMirror, Plain, Member) \
  X(LastLoginTime, LastLoginTime, DateTime, SyncDay, ResetToday, NoMirror, Plain, Member) \
  X(NoAdGetBallCount, NoAdGetBallCount, Int, 6, ResetTo(3), NoMirror, Plain, Member) \
  X(CurUserType, CurUserType, Text, "", NoReset, MirrorTo(TypeABText, "玩家当前Type:{0}"), Plain, Member) \
  X(FirstLoginTime, FirstLoginTime, Text, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(LoginDays, LoginDays, Int, 0, ResetPlusOne, MirrorTo(LoginDayText, "连续登陆天数:{0}"), Plain, Member) \
  X(PlanBTimes, PlanBTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(PlanACanUseTimes, PlanACanUseTimes, Int, 3, ResetTo(3), NoMirror, Plain, Member) \
  X(PlanBCanUseTimes, PlanBCanUseTimes, Int, 3, ResetTo(3), NoMirror, Plain, Member) \
  X(TodayUseBallCount, TodayUseBallCount, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(ShowScorePageTimes, ShowScorePageTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(LastRegisterPushTime, LastRegisterPushTime, DateTime, BoardDay, NoReset, NoMirror, Plain, Member) \
  X(TodayClockOnlineTime, TodayClockOnlineTime, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayClockTimes, TodayClockTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(OnHookAngelInterstitialTimes, OnHookAngelInterstitialTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(SlotMachineBigRewardTimes, SlotMachineBigRewardTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(isGetFirstBigGift, isGetFirstBigGift, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(TodayUsedExchangeBallTimes, TodayUsedExchangeBallTimes, Int, 0, ResetTo(0), MirrorTo(moneybuyballText, "当日已用美金买球次数:{0}"), Plain, Member) \
  X(TodayBuyBallUIFoldTimes, TodayBuyBallUIFoldTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayNoIntetstitialGetBallTimes, TodayNoIntetstitialGetBallTimes, Int, 0, ResetTo(3), MirrorTo(Give10ballText, "当日送10球次数:{0}"), Plain, Member) \
  X(MoneyCashOutTipProcess, MoneyCashOutTipProcess, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CoinCashOutTipProcess, CoinCashOutTipProcess, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(PowerBallCashOutTipProcess, PowerBallCashOutTipProcess, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(IsUseDailySign, IsFirstSign, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(SignDays, SignDays, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TodayIsResetBuyBallTimes, TodayIsResetBuyBallTimes, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(isShowSignCoinCashOutTip, isShowSignCoinCashOutTip, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(TodaySpecialWaterPipeUseTimes, TodaySpecialWaterPipeUseTimes, Int, 0, ResetTo(0), MirrorTo(HoleText, "玩家当前特殊表:{0}"), Plain, Member) \
  X(BuyBallAngleTimes, BuyBallAngleTimes, Int, 0, ResetTo(0), MirrorTo(buyBallAngelText, "买球位天使插屏:{0}"), Plain, Member) \
  X(ClockPointerLastTimePoint, ClockPointerLastTimePoint, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(AngelInterstitialCumulativeCount, AngelInterstitialCumulativeCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TodaySpecialHoleTriggerTimes, TodaySpecialHoleTriggerTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(IsTodaySign, IsTodaySign, Bool, false, ResetTo(false), NoMirror, Plain, Member) \
  X(TodayOnlineTime, TodayOnlineTime, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(PlayClockAudioIndex, PlayClockAudioIndex, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TodayAngelInterstitialShowTimes, TodayAngelInterstitialShowTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayShowCashOutTipTimes, TodayShowCashOutTipTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(BuyBallOpenPageTimes, BuyBallOpenPageTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(ShowSmallCashOutTip, ShowSmallCashOutTip, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TodayGetBigMoneyTimes, TodayGetBigMoneyTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayGetBallTimes, TodayGetBallTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayGetBigCoinTimes, TodayGetBigCoinTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodaySlotManchineInterstitialCount, TodaySlotManchineInterstitialCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TypeANoAdSlotMachineCumulativeTimes, TypeANoAdSlotMachineCumulativeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TypeANoAdSlotMachineTodayTimes, TypeANoAdSlotMachineTodayTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TypeASlotMachineCumulativeTimes, TypeASlotMachineCumulativeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TypeASlotMachineTodayTimes, TypeASlotMachineTodayTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TypeBSlotMachineCumulativeTimes, TypeBSlotMachineCumulativeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TypeBSlotMachineTodayTimes, TypeBSlotMachineTodayTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TypeBBottomHoleCumulativeTimes, TypeBBottomHoleCumulativeTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TypeBottomHoleTodayTimes, TypeBottomHoleTodayTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(TodayBottomHoleRefreshTimes, TodayBottomHoleRefreshTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(ServerTimeDay, ServerTimeDay, Text, "", NoReset, NoMirror, Plain, Member) \
  X(TodayPowerballBarrageRefreshTimes, TodayPowerballBarrageRefreshTimes, Int, 3, ResetTo(3), NoMirror, Plain, Member) \
  X(NextPowerballBarrageRefreshTime, NextPowerballBarrageRefreshTime, DateTime, SyncDay, NoReset, NoMirror, Plain, Member) \
  X(IsFirstShowPowerballBarrage, IsFirstShowPowerballBarrage, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(MoneyBuyBallIndex, MoneyBuyBallIndex, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(DropBallCount, DropBallCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CumulativeUseBallCount, CumulativeUseBallCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CumulativeZivuvurDuration, CumulativeZivuvurDuration, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CumulativePowerballDuration, CumulativePowerballDuration, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TodayClickFireBtnTimes, TodayClickFireBtnTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(IsFirstUseSlotMachine, IsFirstUseSlotMachine, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(IsFirstUseFireBtn, IsFirstUseFireBtn, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(IsFirstShowFireGuide, IsFirstShowFireGuide, Bool, true, NoReset, NoMirror, Plain, Member) \
  X(TodayTurnplateUseTimes, TodayTurnplateUseTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(CumulativeUseTurnplateTimes, CumulativeUseTurnplateTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(LastMoneyStageIndex, LastMoneyStageIndex, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(IsTrigger95Money, IsTrigger95Money, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(TurnplateBigPrizeOrder, TurnplateBigPrizeOrder, Json, FirstRead, NoReset, NoMirror, Custom, Member) \
  X(TurnplateBigPrizeIndex, TurnplateBigPrizeIndex, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TurnplateMaxUseMoney, TurnplateMaxUseMoney, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(Show45BallAdTimes, Show45BallAdTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(CumulativeUse45BallAdTimes, CumulativeUse45BallAdTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(IsShowedTurnplateEnterTip, IsShowedTurnplateEnterTip, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(IsUpload38MoneyAfPoint, IsUpload38MoneyAfPoint, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(IsUpload65MoneyAfPoint, IsUpload65MoneyAfPoint, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(IsUpload85MoneyAfPoint, IsUpload85MoneyAfPoint, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(TodayShowBuy30BallTimes, TodayShowBuy30BallTimes, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(EnteredBlColorBallGame, EnteredBlColorBallGame, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(IsAttOpened, IsAttOpened, Bool, false, NoReset, NoMirror, Plain, Member) \
  X(RemainingScrapingCardTimes, RemainingScrapingCardTimes, Int, 1, NoReset, NoMirror, Plain, Member) \
  X(TodayRemainingScrapingCardTimes, TodayRemainingScrapingCardTimes, Int, 10, NoReset, NoMirror, Plain, Member) \
  X(TodayUsedScrapingCardTimes, TodayUsedScrapingCardTimes, Int, 0, NoReset, NoMirror, Custom, Member) \
  X(UsedScrapingCardTimes, UsedScrapingCardTimes, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TixianBuffCount, TixianBuffCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(TixianAdCount, TixianAdCount, Int, 0, NoReset, NoMirror, Plain, Member) \
  X(DailyAdCount, DailyAdCount, Int, 0, ResetTo(0), NoMirror, Plain, Member) \
  X(FlyBoxGiftOpen, IsFlyBoxGiftOpen, Bool, false, NoReset, NoMirror, Plain, Fixed) \
  X(RainBowStepCount, RainBowStepCount, Int, 0, NoReset, NoMirror, Plain, Fixed)

// Code that needs every key has to expand this list as well as the one above. FlyBoxGiftOpen and
// RainBowStepCount must not be repeated here, or such code would get them twice. Each row here
// uses its key as the property name, has generated accessors and takes no part in the daily reset
// or the read-outs, so a value stays until something sets it. Every row but the last ends in a
// backslash with nothing after it; a line comment inside the list would swallow the rows that
// follow, because the lines are joined before comments are removed.
#define PLONQ_PLAYER_DATA_FIXED_KEYS(X) \
  X(CarzyBallEnterAll, CarzyBallEnterAll, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(CarzyBallLeaveAll, CarzyBallLeaveAll, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(AdMoneyUIShowNum, AdMoneyUIShowNum, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(MaxGoldWood, MaxGoldWood, Int, 1000, NoReset, NoMirror, Plain, Fixed) \
  X(ClickMainNum, ClickMainNum, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(AdDialogeLevel, AdDialogeLevel, Int, 1, NoReset, NoMirror, Plain, Fixed) \
  X(AdDialogeSlider, AdDialogeSlider, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(FreeVideoFiret, FreeVideoFiret, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(FreeVideoMoney, FreeVideoMoney, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(ImageNumSlider, ImageNumSlider, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(AppraiseFinished, AppraiseFinished, Bool, false, NoReset, NoMirror, Plain, Fixed) \
  X(UIGradeNum, UIGradeNum, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(UIJiLiNum, UIJiLiNum, Int, 0, NoReset, NoMirror, Plain, Fixed) \
  X(BonusTimePot, BonusTimePot, Int, 0, NoReset, NoMirror, Plain, Fixed)
// clang-format on
