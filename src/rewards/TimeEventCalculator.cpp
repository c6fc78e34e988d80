/*
 * Turns an event's end text into a countdown and works out weekly ends, all in whole UTC seconds.
 * CalculateTimeToEventFinish takes the server clock from an event, parses the end, puts the next
 * Sunday in its place when parsing fails, and formats what SecondsLeft returns. The other
 * functions hold no state and read no clock: the time comes in as a parameter, so equal inputs
 * give equal results.
 */
#include "rewards/TimeEventCalculator.h"

#include "events/TimeManagerEvents.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

using Ostrel::Platform::Log;
using namespace std::chrono;

namespace {

// Reads `count` decimal digits from `at` and refuses signs and spaces. It does not check the
// length itself: ParseEventDate has already made sure of 16 characters.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string TimeEventCalculator::CalculateTimeToEventFinish(const std::string& eventDate) {
    const sys_seconds now{seconds{TimeManagerEvents::OnServerTime.raise()}};
    auto end = ParseEventDate(eventDate);
    if (!end) {
        end = GetNextSundayAtTenAM(now);
        Log::Warning("Invalid DateTime format. Using next Sunday at 10:00 AM as the event end date.");
    }
    std::string text = FormatDaysHours(SecondsLeft(*end, now));
    Log::Info(text);
    return text;
}

std::string TimeEventCalculator::FormatTimeFromSeconds(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    // 86399 seconds still read "23h 59m"; 86400 switch to "1d 0h".
    if (seconds >= 86400) return FormatDaysHours(seconds);
    return std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "m";
}

std::string TimeEventCalculator::FormatDaysHours(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    return std::to_string(seconds / 86400) + "d " + std::to_string(seconds % 86400 / 3600) + "h";
}

std::optional<sys_seconds> TimeEventCalculator::ParseEventDate(std::string_view text) {
    // yyyy:MM:dd HH:mm
    if (text.size() != 16 || text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':') {
        return std::nullopt;
    }
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2);
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // The digits alone would let 2023:02:30 or month 00 through; ok() refuses dates the calendar
    // does not have.
    if (!date.ok()) return std::nullopt;
    return sys_days{date} + hours{*h} + minutes{*mi};
}

std::string TimeEventCalculator::FormatEventDate(sys_seconds date) {
    // Rounds down to midnight, so the rest is a time of day from 0 up to 24 hours even for dates
    // before 1970. Seconds are dropped from the text.
    const auto dayStart = floor<days>(date);
    const year_month_day ymd{dayStart};
    const hh_mm_ss time{date - dayStart};
    char text[32];
    std::snprintf(text, sizeof text, "%04d:%02u:%02u %02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

sys_seconds TimeEventCalculator::GetNextSundayAtTenAM(sys_seconds now) {
    const sys_days today = floor<days>(now);
    const weekday wd{today};
    // Weekday subtraction wraps to 0 to 6 days: Wednesday gives 4, Sunday gives 0. On a Sunday at
    // 10:00 or later the candidate is not ahead of `now`, so the next line adds a week.
    sys_seconds candidate = sys_seconds{today + (Sunday - wd)} + hours{10};
    if (candidate <= now) candidate += days{7};
    return candidate;
}

sys_seconds TimeEventCalculator::WeekEnd(std::optional<sys_seconds> configuredEnd, sys_seconds now) {
    if (!configuredEnd) return GetNextSundayAtTenAM(now);
    if (*configuredEnd > now) return *configuredEnd;
    const std::int64_t behind = (now - *configuredEnd).count();
    // The + 1 puts the result strictly ahead. An end 8 days behind gives 691200 / 604800 = 1, so
    // two weeks are added and it lands 6 days ahead; an end equal to `now` moves one full week.
    return *configuredEnd + seconds{(behind / kWeekSeconds + 1) * kWeekSeconds};
}

bool TimeEventCalculator::IsWeekOver(std::optional<std::int64_t> storedEnd, sys_seconds now) {
    return storedEnd && now.time_since_epoch().count() >= *storedEnd;
}

std::int64_t TimeEventCalculator::SecondsLeft(sys_seconds end, sys_seconds now) {
    return std::max<std::int64_t>(0, (end - now).count());
}
