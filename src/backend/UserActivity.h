#pragma once
// UserActivity: the player's activity over the last 21 days, the play
// fullness that rises when levels follow each other closely and falls with
// the minutes between them, and the difficulty decision handed to the smart
// drop at every level start. It also closes the start-up chain: once the
// server time has been fetched it brings the activity record up to date and
// opens the main menu.
//
// One of the managers switched on once the user record is read; it lives for
// the whole run. It reaches the store only through the data layer's
// single-field write, run on itself.
//
// The record ("general/tda") holds 21 entries joined by "-", oldest first,
// the last one for the current day: "0" for a day without a level start,
// otherwise "1,<wins>,<levels started and not won>".
//
// The record advances by whole UTC days. The day its last entry stands for is
// the later of the last counted level start ("general/lpud") and the last
// shift ("general/tdsd"), so a second fetch on the same day, or the next app
// start that day, finds nothing to shift and loses no day's activity.

#include "events/UserActivityEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "shared/Enums.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::User::ActivityRange {

class UserActivity : public Platform::Component, public UserActivityEvents {
public:
    // ---- Fields ---------------------------------------------------------------
    // Mirror of "general/tda"; unset until loaded (or until the start step
    // starts a new player's record from the default).
    std::optional<std::string> twentyDayActivity;
    // Set when the record was shifted to a new day, or found shifted to today
    // by an earlier run with no level counted since; cleared by the first
    // level start of that day.
    bool isNewDay = false;
    // Server Unix seconds of the last counted level start; mirror of
    // "general/lpud"; moves only when its write succeeds.
    std::int64_t lastPlayDate = 0;
    // Mirror of "general/ucpf".
    int currentPlayFullnes = 0;
    float gameDifficultyDecision = 0.0f;
    // Server Unix seconds of the last shift of the record; mirror of
    // "general/tdsd" (0 when none). Set in memory at the shift, so later start
    // steps of the run do not shift again even when the writes failed.
    std::int64_t lastShiftDate = 0;

    static constexpr int kDays = 21;
    static constexpr const char* kDefaultActivity = "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0";
    static constexpr const char* kShiftName = "ShiftActivityData";
    static constexpr float kShiftDelaySeconds = 1.0f;

    // ---- Loading ---------------------------------------------------------------
    // Once per start, with the whole user record. A missing record is written
    // as the default; lpud, ucpf and tdsd are only read.
    void HandleActivityDataLoaded(const Platform::FieldMap& userData);

    // ---- The start step ----------------------------------------------------------
    // After every successful server-time fetch: the shift runs 1 s later.
    void ActivityStartFunc();
    // Tells the weekly track the last play date, shifts the record by the UTC
    // days gone by (at most 21 steps) and opens the main menu.
    void ShiftActivityData();

    // ---- Level start and win -------------------------------------------------------
    void UpdateTwentyDayActivity(Enums::GameStatus status);
    void UpdatePlayerPointsBasedOnTime();
    void CalculateGameDifficultyDecision();
    void SetGameDifficultyDecision(float value) { gameDifficultyDecision = value; }

    // ---- Rules ------------------------------------------------------------------------
    // The UTC calendar day of Unix seconds (days since 1970-01-01, floored).
    static std::int64_t UtcDay(std::int64_t unixSeconds);
    // The record's entries split at "-", empty ones kept.
    static std::vector<std::string> SplitEntries(const std::string& record, char separator = '-');
    // `days` steps of: drop the oldest entry, append "0". More than 21 steps
    // give the same all-zero record, so at most 21 are taken.
    static std::string ShiftRecord(const std::string& record, std::int64_t days);
    // Whether the record has the 21 entries the store may hold.
    static bool IsWritable(const std::string& record);
    // The fullness after `minutes` since the last counted level start;
    // nothing when the start is too close to the last one to count.
    static std::optional<int> FullnessAfter(int fullness, double minutes);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One single-field write of "general" run on this component. With no data
    // layer listening nothing is written and `done` gets false at once.
    void WriteField(const std::string& field, Platform::FieldValue value, std::function<void(bool)> done);
    void WriteRecord();
    std::int64_t ServerNow() const;
    // The stored shift day is later than the last counted level start and
    // today's entry is still "0".
    bool ShiftedWithoutALevelSince() const;
};

} // namespace Ostrel::User::ActivityRange

// The board names the class from its own namespace.
using UserActivity = Ostrel::User::ActivityRange::UserActivity;
