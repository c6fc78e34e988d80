// The event countdowns and the weekly track's week: end dates read as UTC,
// the time left from the server clock, weeks rolled on once past.

#include "rewards/TimeEventCalculator.h"

#include "events/TimeManagerEvents.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

using namespace std::chrono;
using Ostrel::Platform::LogType;

namespace {

sys_seconds At(const char* text) {
    const auto parsed = TimeEventCalculator::ParseEventDate(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(sys_seconds{});
}

class TimeEventCalculatorTest : public Ostrel::Testing::EngineTest {
protected:
    TimeEventCalculatorTest() {
        TimeManagerEvents::OnServerTime.attach(this, [this] { return now.time_since_epoch().count(); });
    }
    ~TimeEventCalculatorTest() override { TimeManagerEvents::OnServerTime.detachAll(this); }
    sys_seconds now{};
};

TEST(TimeEventCalculatorDates, EndDatesReadOnlyInTheirExactFormAsUtc) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> unix;
    };
    const Case cases[] = {
        {"2026:12:27 10:00", 1798365600},
        {"1970:01:01 00:00", 0},
        {"2028:02:29 23:59", 1835481540},
        {"2027:02:29 10:00", std::nullopt}, // not a leap year
        {"2026:13:01 10:00", std::nullopt},
        {"2026:12:27 24:00", std::nullopt},
        {"2026:12:27 10:60", std::nullopt},
        {"2026-12-27 10:00", std::nullopt},
        {"2026:12:27 10:00:00", std::nullopt},
        {"2026:1:27 10:00", std::nullopt},
        {"", std::nullopt},
        {"2026:12:2a 10:00", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = TimeEventCalculator::ParseEventDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.unix.has_value()) << c.text;
        if (c.unix) {
            EXPECT_EQ(parsed->time_since_epoch().count(), *c.unix) << c.text;
            EXPECT_EQ(TimeEventCalculator::FormatEventDate(*parsed), c.text);
        }
    }
}

TEST(TimeEventCalculatorDates, NextSundayTenIsAlwaysAheadOfTheClock) {
    struct Case {
        const char* now;
        const char* expected;
    };
    const Case cases[] = {
        {"2026:12:23 12:00", "2026:12:27 10:00"}, // Wednesday
        {"2026:12:27 08:00", "2026:12:27 10:00"}, // Sunday morning: that Sunday
        {"2026:12:27 09:59", "2026:12:27 10:00"},
        {"2026:12:27 10:00", "2027:01:03 10:00"}, // exactly at the end: the next one
        {"2026:12:27 10:30", "2027:01:03 10:00"},
        {"2026:12:26 23:59", "2026:12:27 10:00"}, // Saturday, across the year
        {"2026:12:28 00:00", "2027:01:03 10:00"}, // Monday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeEventCalculator::FormatEventDate(TimeEventCalculator::GetNextSundayAtTenAM(At(c.now))),
                  c.expected)
            << c.now;
    }
}

TEST(TimeEventCalculatorDates, CountdownTextsNeverGoBelowZero) {
    struct Case {
        std::int64_t seconds;
        const char* text;
        const char* daysHours;
    };
    const Case cases[] = {
        {90000, "1d 1h", "1d 1h"}, {3660, "1h 1m", "0d 1h"}, {59, "0h 0m", "0d 0h"},
        {86400, "1d 0h", "1d 0h"}, {86399, "23h 59m", "0d 23h"}, {0, "0h 0m", "0d 0h"},
        {-1, "0h 0m", "0d 0h"},     {-90000, "0h 0m", "0d 0h"},    {604800, "7d 0h", "7d 0h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeEventCalculator::FormatTimeFromSeconds(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(TimeEventCalculator::FormatDaysHours(c.seconds), c.daysHours) << c.seconds;
    }
}

TEST(TimeEventCalculatorWeek, TheWeekEndsAtTheConfiguredDateRolledOnByWholeWeeks) {
    struct Case {
        std::optional<const char*> configured;
        const char* now;
        const char* end;
    };
    const Case cases[] = {
        {"2026:12:27 10:00", "2026:12:23 12:00", "2026:12:27 10:00"}, // ahead: as configured
        {"2026:12:27 10:00", "2026:12:27 09:59", "2026:12:27 10:00"},
        {"2026:12:27 10:00", "2026:12:27 10:00", "2027:01:03 10:00"}, // reached: the next week
        {"2026:12:27 10:00", "2027:01:10 09:00", "2027:01:10 10:00"}, // two weeks behind
        {"2026:12:27 10:00", "2027:01:10 10:00", "2027:01:17 10:00"},
        {"2026:12:30 18:00", "2027:01:05 07:00", "2027:01:06 18:00"}, // a Wednesday evening week
        {"2027:03:01 00:00", "2026:12:23 12:00", "2027:03:01 00:00"}, // far ahead stays
        {std::nullopt, "2026:12:23 12:00", "2026:12:27 10:00"},       // none: Sunday 10:00 UTC
        {std::nullopt, "2026:12:27 10:30", "2027:01:03 10:00"},
    };
    for (const Case& c : cases) {
        const std::optional<sys_seconds> configured =
            c.configured ? std::optional<sys_seconds>(At(*c.configured)) : std::nullopt;
        EXPECT_EQ(TimeEventCalculator::FormatEventDate(TimeEventCalculator::WeekEnd(configured, At(c.now))), c.end)
            << c.configured.value_or("none") << " at " << c.now;
    }
}

// A Sunday after 10:00 once reset the track at every start, and a clock
// set back reset it too: only a stored end the clock has reached counts.
TEST(TimeEventCalculatorWeek, OnlyAStoredEndTheClockHasReachedEndsTheWeek) {
    const std::int64_t end = At("2026:12:27 10:00").time_since_epoch().count();
    struct Case {
        std::optional<std::int64_t> stored;
        const char* now;
        bool over;
    };
    const Case cases[] = {
        {end, "2026:12:27 09:59", false},
        {end, "2026:12:27 10:00", true},
        {end, "2026:12:27 10:30", true},
        {end, "2026:12:20 10:30", false}, // clock set back a week
        {end, "2026:12:26 09:00", false}, // back a day
        {std::nullopt, "2026:12:27 10:30", false}, // a record from before the stored end
        {std::nullopt, "2030:01:01 00:00", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeEventCalculator::IsWeekOver(c.stored, At(c.now)), c.over) << c.now;
    }
}

TEST_F(TimeEventCalculatorTest, TheEndTextCountsFromTheServerClock) {
    struct Case {
        const char* now;
        std::string end;
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {"2026:12:26 09:00", "2026:12:27 10:00", "1d 1h", false},
        {"2026:12:27 09:30", "2026:12:27 10:00", "0d 0h", false},
        {"2026:12:28 09:30", "2026:12:27 10:00", "0d 0h", false}, // passed: stops at 0d 0h
        {"2026:12:23 10:00", "not a date", "4d 0h", true},        // falls back to Sunday 10:00
        {"2026:12:27 08:00", "", "0d 2h", true},                  // that same Sunday, not a week on
    };
    for (const Case& c : cases) {
        now = At(c.now);
        log.clear();
        EXPECT_EQ(TimeEventCalculator::CalculateTimeToEventFinish(c.end), c.text) << c.now << " to " << c.end;
        EXPECT_EQ(log.count(LogType::Warning, "Invalid DateTime format"), c.warned ? 1 : 0) << c.end;
    }
}

} // namespace
