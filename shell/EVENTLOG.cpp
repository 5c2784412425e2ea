/*
 * Converts event names to text and back through one table indexed by the enumerator's value, so
 * the table's order must match the numbering in the header.
 */
#include "shell/EVENTLOG.h"

#include <array>

namespace Plonq {

namespace {
constexpr std::array<const char*, 27> kNames = {
    "NumberOfStarts", "SecondaryAdTrack", "AdTrack",           "PowerballRedeemUI",
    "RedeemUI",       "RewardListUI",     "PowerballGameView", "MoreUI",
    "AdDialogUI",     "AdMoneyUI",        "AdCoinUI",          "PowerballFreeBtn",
    "OfflineBalls",   "ProcessTrack",     "AttributionTrack",  "ClockReward",
    "SureToWin",      "IconGetBall",      "SignPage",          "ScartchCard",
    "PipeJetBall",    "UIJili",           "UIAdDaoju",         "NiuDan",
    "UserNatural",    "CASHOUTUI",        "AdJiliAwardUI",
};
}  // namespace

std::string ToString(EVENTLOG e) {
  // A negative value becomes a huge size_t, so this single upper bound rejects both ends: 26 gives
  // "AdJiliAwardUI", while 27 and -1 give "".
  const auto i = static_cast<size_t>(e);
  return i < kNames.size() ? kNames[i] : "";
}

std::optional<EVENTLOG> ParseEVENTLOG(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<EVENTLOG>(i);
  return std::nullopt;
}

}  // namespace Plonq
