#pragma once
// TimeEventCalculator: the countdowns of the timed events. An event's end is
// the text "yyyy:MM:dd HH:mm", always read as UTC, and the time left is
// taken from the server clock (TimeManager.OnServerTime), never the device's.
// The weekly track's week rule stands here too, as plain functions of the
// clock, so the track and its tests share one reading of it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeEventCalculator {
public:
    static constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;

    // ---- Countdown texts ------------------------------------------------------
    // "{d}d {h}h" of the time from the server clock to `eventDate`; an end
    // that does not read falls back to the next Sunday 10:00 UTC (warned), an
    // end already passed reads "0d 0h".
    static std::string CalculateTimeToEventFinish(const std::string& eventDate);
    // "{d}d {h}h" from one day on, else "{h}h {m}m"; below 0 counts as 0.
    static std::string FormatTimeFromSeconds(std::int64_t seconds);
    // "{d}d {h}h" whatever the length; below 0 counts as 0.
    static std::string FormatDaysHours(std::int64_t seconds);

    // ---- Dates -----------------------------------------------------------------
    // "yyyy:MM:dd HH:mm" exactly (two-digit fields, a real calendar date and
    // time of day) as UTC; nothing otherwise.
    static std::optional<std::chrono::sys_seconds> ParseEventDate(std::string_view text);
    static std::string FormatEventDate(std::chrono::sys_seconds date);
    // The first Sunday 10:00 UTC strictly after `now`.
    static std::chrono::sys_seconds GetNextSundayAtTenAM(std::chrono::sys_seconds now);

    // ---- The weekly track's week -------------------------------------------------
    // The end of the week `now` belongs to: the configured end while it is
    // ahead, else rolled on by whole weeks until it is ahead; without a
    // configured end, the next Sunday 10:00 UTC.
    static std::chrono::sys_seconds WeekEnd(std::optional<std::chrono::sys_seconds> configuredEnd,
                                            std::chrono::sys_seconds now);
    // Whether the week a stored end belongs to is over: only a stored end that
    // the clock has reached. No stored end (an older record) is no reset, and
    // a clock set back before it resets nothing.
    static bool IsWeekOver(std::optional<std::int64_t> storedEnd, std::chrono::sys_seconds now);
    // Seconds left to `end`, never below 0.
    static std::int64_t SecondsLeft(std::chrono::sys_seconds end, std::chrono::sys_seconds now);
};
