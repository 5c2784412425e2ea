#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "player_state/DateTime.h"

namespace Plonq::LotteryClock {

// Local date-times as milliseconds since 0001-01-01 00:00:00 of the same clock: the lottery adds
// and subtracts hours and minutes, which DateTime itself does not do.
int64_t ToMillis(const DateTime& t);
// Nullopt outside the years 1 to 9999.
std::optional<DateTime> FromMillis(int64_t ms);
// The device's local time now, to the millisecond.
int64_t NowMillis();
std::optional<DateTime> AddSeconds(const DateTime& t, int64_t seconds);

// "yyyy-MM-ddTHH:mm:ss.fff", the saved form of the ticker's times.
std::string ToIso(int64_t ms);
// Reads "yyyy-MM-ddTHH:mm:ss" with an optional fraction of up to seven digits (a space instead of the
// 'T' is taken too); nullopt for anything else.
std::optional<int64_t> FromIso(std::string_view text);

}  // namespace Plonq::LotteryClock
