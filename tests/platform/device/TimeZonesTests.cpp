/*
 * Checks TimeZones against known facts of the time zone database: offsets around a daylight saving
 * switch, a zone whose rules changed, ids of different shapes, and ids that must be refused.
 * Instants are given in UTC and passed to OffsetAt(), so the results do not depend on the clock;
 * only the last test uses the current time.
 */
#include "platform/device/TimeZones.h"

#include <gtest/gtest.h>

#include <date/date.h>

using namespace Ostrel::Platform;
using namespace std::chrono_literals;

namespace {

// The date library turns the calendar date into days since the epoch, and the time of day is added
// to that. The fields are UTC, never local time.
std::chrono::sys_seconds utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    auto day = date::sys_days{date::year{y} / date::month{m} / date::day{d}};
    return std::chrono::sys_seconds{day.time_since_epoch()} + std::chrono::hours{hh} + std::chrono::minutes{mm} +
           std::chrono::seconds{ss};
}

} // namespace

TEST(TimeZones, BerlinMovesToSummerTimeAtOneUtcOnTheLastSundayOfMarchAndBackInOctober) {
    struct Row {
        std::chrono::sys_seconds at;
        std::chrono::seconds offset;
        bool summer;
    };
    // The pairs lie one second apart. On 31 March 00:59:59 UTC is 01:59:59 in Berlin, and the next
    // second is 03:00:00. On 27 October 01:00 UTC sets local clocks from 03:00 back to 02:00.
    const Row rows[] = {
        {utc(2024, 3, 31, 0, 59, 59), 1h, false},
        {utc(2024, 3, 31, 1, 0, 0), 2h, true},
        {utc(2024, 7, 1), 2h, true},
        {utc(2024, 10, 27, 0, 59, 59), 2h, true},
        {utc(2024, 10, 27, 1, 0, 0), 1h, false},
        {utc(2025, 1, 15), 1h, false},
    };
    for (const auto& row : rows) {
        auto zone = TimeZones::OffsetAt("Europe/Berlin", row.at);
        ASSERT_TRUE(zone.found()) << zone.error;
        EXPECT_EQ(zone.offset, row.offset) << date::format("%F %T", row.at);
        EXPECT_EQ(zone.daylightSaving, row.summer) << date::format("%F %T", row.at);
    }
}

TEST(TimeZones, IstanbulKeepsPlusThreeAllYearSinceItDroppedDaylightSaving) {
    // The second instant falls on the day Berlin switches, after its change, and must leave
    // Istanbul at three hours.
    for (auto at : {utc(2024, 1, 15), utc(2024, 3, 31, 12), utc(2024, 7, 15), utc(2024, 11, 1)}) {
        auto zone = TimeZones::OffsetAt("Europe/Istanbul", at);
        ASSERT_TRUE(zone.found()) << zone.error;
        EXPECT_EQ(zone.offset, 3h);
        EXPECT_FALSE(zone.daylightSaving);
    }
    // Before 2016 it still switched: the rules of the instant apply, not today's.
    EXPECT_EQ(TimeZones::OffsetAt("Europe/Istanbul", utc(2015, 1, 15)).offset, 2h);
    EXPECT_EQ(TimeZones::OffsetAt("Europe/Istanbul", utc(2015, 7, 15)).offset, 3h);
}

TEST(TimeZones, IdsOfEveryShapeInTheDatabaseAreFound) {
    struct Row {
        const char* id;
        std::chrono::seconds januaryOffset;
    };
    // January keeps New York on standard time, five hours behind. Kolkata shows that an offset
    // need not be a whole number of hours.
    const Row rows[] = {
        {"UTC", 0s},
        {"Etc/GMT+3", -3h},   // POSIX sign: three hours behind
        {"America/Argentina/Buenos_Aires", -3h},
        {"America/New_York", -5h},
        {"Asia/Kolkata", 5h + 30min},
    };
    for (const auto& row : rows) {
        auto zone = TimeZones::OffsetAt(row.id, utc(2024, 1, 15));
        EXPECT_TRUE(zone.found()) << row.id << ": " << zone.error;
        EXPECT_EQ(zone.offset, row.januaryOffset) << row.id;
        EXPECT_TRUE(TimeZones::Exists(row.id)) << row.id;
    }
}

TEST(TimeZones, IdsThatAreNotZonesAreRejectedWithAZeroOffset) {
    // Covers parent and absolute paths, empty and dot parts, stray characters, an overlong part,
    // and names such as zone.tab that belong to the database's files but are not zones.
    const char* ids[] = {
        "../../etc/passwd", "/etc/passwd", "Europe/../../../etc/passwd", "Nowhere/City", "",
        "Europe//Berlin", "Europe/Berlin/", "./Europe/Berlin", "Europe/./Berlin", "Europe/Berlin\n",
        "Europe/Berlin; rm -rf /", "Europe\\Berlin", "zone.tab", "posixrules",
        "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/Berlin",
    };
    for (const char* id : ids) {
        auto zone = TimeZones::OffsetAt(id, utc(2024, 7, 1));
        EXPECT_EQ(zone.status, TimeZoneStatus::NotFound) << id;
        // Zero is also the valid offset of UTC, so callers have to look at the status to tell the
        // two apart.
        EXPECT_EQ(zone.offset, 0s) << id;
        EXPECT_FALSE(zone.error.empty()) << id;
        EXPECT_FALSE(TimeZones::Exists(id)) << id;
    }
    // Path-like ids are refused by their form, before any lookup.
    EXPECT_FALSE(TimeZones::IsWellFormedId("../../etc/passwd"));
    EXPECT_FALSE(TimeZones::IsWellFormedId("/etc/passwd"));
    // Only the shape is judged here: this id is well formed although the loop above found no such
    // zone.
    EXPECT_TRUE(TimeZones::IsWellFormedId("Nowhere/City"));
}

TEST(TimeZones, TheOffsetNowIsTheOffsetAtTheCurrentInstant) {
    auto now = TimeZones::OffsetNow("Europe/Berlin");
    ASSERT_TRUE(now.found());
    // Either offset is accepted because the season depends on the day of the run. The next check
    // ties the flag to the offset.
    EXPECT_TRUE(now.offset == 1h || now.offset == 2h);
    EXPECT_EQ(now.daylightSaving, now.offset == 2h);
}
