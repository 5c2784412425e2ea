#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Plonq {

// Attribution event names. A member's name is also the ad placement text that
// callers hand to the ad controller, so names are sent exactly as spelt here.
enum class EVENTLOG {
  NumberOfStarts = 0,
  SecondaryAdTrack = 1,
  AdTrack = 2,
  PowerballRedeemUI = 3,
  RedeemUI = 4,
  RewardListUI = 5,
  PowerballGameView = 6,
  MoreUI = 7,
  AdDialogUI = 8,
  AdMoneyUI = 9,
  AdCoinUI = 10,
  PowerballFreeBtn = 11,
  OfflineBalls = 12,
  ProcessTrack = 13,
  AttributionTrack = 14,
  ClockReward = 15,
  SureToWin = 16,
  IconGetBall = 17,
  SignPage = 18,
  ScartchCard = 19,
  PipeJetBall = 20,
  UIJili = 21,
  UIAdDaoju = 22,
  NiuDan = 23,
  UserNatural = 24,
  CASHOUTUI = 25,
  AdJiliAwardUI = 26,
};

// The member's name; "" for a value outside the enumeration.
std::string ToString(EVENTLOG e);
// The member of that exact name.
std::optional<EVENTLOG> ParseEVENTLOG(std::string_view name);

}  // namespace Plonq
