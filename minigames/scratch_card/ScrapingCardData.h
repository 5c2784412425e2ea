#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "minigames/scratch_card/ScrapingReward.h"

namespace Plonq {

// The scratch-card counters, kept straight in the preference store under their own keys (not through
// PlayerDataManager) and read and written on every access. Without a store they read as their
// defaults and writes are dropped, logged.
class ScrapingCardData {
 public:
  static constexpr const char* kRemainingKey = "zell_RemainingScrapingCardTimes";
  static constexpr const char* kUsedKey = "zell_UsedScrapingCardTimes";
  static constexpr const char* kTodayUsedKey = "zell_TodayUsedScrapingCardTimes";
  static constexpr const char* kDailyTimeKey = "zell_sc_DailyTime";
  // A finished card's cells not credited yet; see Pending.
  static constexpr const char* kPendingKey = "zell_sc_PendingPayout";

  // The cards allowed a day.
  static constexpr int32_t TodayRemainingScrapingCardTimes = 5;

  // Cards in hand (1 on a fresh install), finished ever, finished in the counting day.
  static int32_t RemainingScrapingCardTimes();
  static void RemainingScrapingCardTimes(int32_t value);
  static int32_t UsedScrapingCardTimes();
  static void UsedScrapingCardTimes(int32_t value);
  static int32_t TodayUsedScrapingCardTimes();
  static void TodayUsedScrapingCardTimes(int32_t value);
  // The counting day, "yyyy-MM-dd"; empty before the first set-up.
  static std::string NextDailyTime();
  static void NextDailyTime(const std::string& value);

  // A finished card's payout, saved before the counters move so that a kill before the credit loses
  // nothing. `counters` holds the remaining, today-used and used values the finish writes; once they
  // are written the record is saved again without them. Each credited cell leaves the record.
  struct Pending {
    std::vector<ScrapingReward> cells;
    std::optional<std::array<int32_t, 3>> counters;
  };
  static std::optional<Pending> ReadPending();
  static void WritePending(const Pending& pending);
  static void ClearPending();
};

}  // namespace Plonq
