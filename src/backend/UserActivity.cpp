/*
 * Keeps a player's rolling per-day activity record, a fullness number driven by the time between
 * plays, and a difficulty value, and stores the first two in the "general" group. Loaded user data
 * fills memory; the start step then shifts the record to the current UTC day and raises
 * OnStartMenu. After that, level starts and results edit the record's last entry. The shift must
 * precede them, because it appends today's entry and sets isNewDay, which the next Play consumes.
 * Dates are server Unix seconds, and each write reports back through a callback.
 */
#include "backend/UserActivity.h"

#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "events/GameManagerEvents.h"
#include "events/SmartDropEvents.h"
#include "events/StableRewardEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SafeCall.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

namespace Ostrel::User::ActivityRange {

using Enums::GameStatus;
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::Log;
using Platform::Routine;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Null means the key is absent, which callers treat differently from a value of the wrong type.
// The pointer refers into the map, so it is valid only as long as that entry is.
const FieldValue* Find(const FieldMap& data, const char* key) {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
}

// A stored whole number: an integer, or a double with nothing after the point
// (older writers). Anything else is not one.
std::optional<std::int64_t> AsWhole(const FieldValue& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsDouble()) {
        const double d = value.AsDouble();
        // The 9.0e18 bound lies below the int64 limit of about 9.22e18, so the cast is always
        // defined. 12.0 gives 12; 12.5, infinity and NaN give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
int ToInt32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Undoes SplitEntries for the same separator: nothing is added at either end, and empty parts
// survive, so an unedited record joins back to the same text.
std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// The whole text must be a number: "12" parses, while "", "3x" and " 3" do not. Overflow is also
// refused.
std::optional<std::int64_t> ParseCount(const std::string& text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

// Gives the shortest text that reads back as the same double, independent of locale: 7.5 prints as
// "7.5".
std::string MinutesText(double minutes) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, minutes);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

} // namespace

// ===== Lifecycle =====

void UserActivity::OnEnable() {
    DataBaseManager::OnDataLoaded.attach(this, &UserActivity::HandleActivityDataLoaded);
    OnUpdateTwentyDayActivity.attach(this, &UserActivity::UpdateTwentyDayActivity);
    OnUpdatePlayerPointsBasedOnTime.attach(this, &UserActivity::UpdatePlayerPointsBasedOnTime);
    OnDifficultyDecision.attach(this, &UserActivity::CalculateGameDifficultyDecision);
    OnSetDifficultyDecision.attach(this, &UserActivity::SetGameDifficultyDecision);
    GameManager::GameManagerEvents::OnActivetedManagerItems.attach(this, &UserActivity::ActivityStartFunc);
}

void UserActivity::OnDisable() {
    // Must mirror OnEnable: an event attached there and not detached here would keep calling a
    // disabled component.
    DataBaseManager::OnDataLoaded.detachAll(this);
    OnUpdateTwentyDayActivity.detachAll(this);
    OnUpdatePlayerPointsBasedOnTime.detachAll(this);
    OnDifficultyDecision.detachAll(this);
    OnSetDifficultyDecision.detachAll(this);
    GameManager::GameManagerEvents::OnActivetedManagerItems.detachAll(this);
}

// ===== Loading =====

void UserActivity::HandleActivityDataLoaded(const FieldMap& userData) {
    if (const FieldValue* record = Find(userData, "general/tda")) {
        if (record->IsText()) {
            twentyDayActivity = record->AsText();
        } else {
            // Kept as found: a record that is not 21 entries is never written back.
            Log::Warning(std::string("twentyDayActivity is stored as ") + Platform::ToString(record->Type()) +
                         ", not text: " + record->ToText());
            twentyDayActivity = record->ToText();
        }
    } else {
        Log::Warning("Veri Yok");
        // Memory is not filled here but in the callback, after the store confirms. If the start
        // step runs first, it puts in the default itself.
        WriteField("tda", kDefaultActivity, [this](bool ok) {
            if (!ok) {
                Log::Error("Failed to update Activity Twenty Day Activity data");
                return;
            }
            Log::Info("Update Activity");
            // A start step may already have begun the record (and a level
            // counted in it) while this write was on its way.
            if (!twentyDayActivity) twentyDayActivity = kDefaultActivity;
        });
    }

    // For the three numbers, a missing or malformed value leaves the member as it was; nothing is
    // written back.
    if (const FieldValue* date = Find(userData, "general/lpud")) {
        if (const auto whole = AsWhole(*date)) {
            lastPlayDate = *whole;
        } else {
            Log::Warning("Last play date is not a whole number: " + date->ToText());
        }
    }
    if (const FieldValue* fullness = Find(userData, "general/ucpf")) {
        if (const auto whole = AsWhole(*fullness)) {
            currentPlayFullnes = ToInt32(*whole);
        } else {
            Log::Warning("Play fullness is not a whole number: " + fullness->ToText());
        }
    }
    if (const FieldValue* shifted = Find(userData, "general/tdsd")) {
        if (const auto whole = AsWhole(*shifted)) {
            lastShiftDate = *whole;
        } else {
            Log::Warning("Activity shift date is not a whole number: " + shifted->ToText());
        }
    }
}

// ===== The start step =====

void UserActivity::ActivityStartFunc() {
    Invoke(kShiftName, kShiftDelaySeconds, [this] { ShiftActivityData(); });
}

void UserActivity::ShiftActivityData() {
    // The weekly track's own trouble (no end date yet) must not keep the menu shut.
    Platform::SafeCall("StableReward.OnResetStableEvent", [this] {
        // Hands over the date of the last play, which this step leaves unchanged; only
        // UpdatePlayerPointsBasedOnTime moves it after loading.
        StableRewardEvents::OnResetStableEvent.raise(std::chrono::sys_seconds{std::chrono::seconds{lastPlayDate}});
    });

    const std::int64_t now = ServerNow();
    if (!twentyDayActivity || twentyDayActivity->empty()) {
        // A new player whose default has not been stored yet.
        twentyDayActivity = kDefaultActivity;
    }

    // The later of the two dates is the day the record's last entry stands for. With a last play
    // on day 100, a shift on day 102 and today day 103, the record moves by 1 and not by 3. Using
    // the play date alone would shift again on each start without a level.
    const std::int64_t recordDay = UtcDay(std::max(lastPlayDate, lastShiftDate));
    const std::int64_t days = UtcDay(now) - recordDay;
    // Zero means the same UTC day; a negative value means the clock is behind the stored dates.
    // Neither moves the record.
    if (days > 0) {
        isNewDay = true;
        // Set before any write is confirmed, so a second start in this run does not shift again.
        // If the record's write fails, the stored date stays old and the next run repeats the
        // shift on the stored record.
        lastShiftDate = now;
        if (IsWritable(*twentyDayActivity)) {
            twentyDayActivity = ShiftRecord(*twentyDayActivity, days);
            WriteField("tda", *twentyDayActivity, [this, now](bool ok) {
                if (!ok) {
                    Log::Error("Failed to update Activity Twenty Day Activity data");
                    return;
                }
                Log::Info("Update Activity");
                // Only a stored shift may be marked as done in the store.
                WriteField("tdsd", now, [](bool markOk) {
                    if (!markOk) Log::Error("Failed to update Activity shift date");
                });
            });
        } else {
            Log::Warning("twentyDayActivity does not hold " + std::to_string(kDays) +
                         " entries; not shifted: " + *twentyDayActivity);
        }
    } else if (ShiftedWithoutALevelSince()) {
        // An earlier run (or fetch) moved the record to today and no level
        // has been counted in today's entry yet: the first start marks it.
        isNewDay = true;
    }

    // Raised on every path, without waiting for the writes, so a failed or refused one does not
    // hold back the menu.
    GameManager::GameManagerEvents::OnStartMenu.raise();
}

// Needs a record in memory, which the caller guarantees. "0" is what ShiftRecord appends and the
// first Play replaces with "1,0,0", so a last entry of "0" shows that no start has been counted.
bool UserActivity::ShiftedWithoutALevelSince() const {
    if (UtcDay(lastShiftDate) <= UtcDay(lastPlayDate)) return false;
    const std::vector<std::string> entries = SplitEntries(*twentyDayActivity);
    return entries.back() == "0";
}

// ===== Level start and win =====

void UserActivity::UpdateTwentyDayActivity(GameStatus status) {
    if (!twentyDayActivity || twentyDayActivity->empty()) {
        Log::Error("twentyDayActivity is empty or null.");
        return;
    }
    std::vector<std::string> entries = SplitEntries(*twentyDayActivity);
    if (entries.empty()) {
        Log::Error("Error Code : entries array has no elements.");
        return;
    }
    std::string& last = entries.back();
    if (last.empty()) {
        Log::Error("Last entry in entries array is empty or null.");
        return;
    }

    if (status == GameStatus::Play) {
        // Only the first Play of a new day resets the entry. Later ones leave its counts alone,
        // though the record is still written again.
        if (isNewDay) {
            last = "1,0,0";
            isNewDay = false;
        }
    } else if (status == GameStatus::Fail || status == GameStatus::Success) {
        // An entry still at "0" has one part, so a result without a counted start is refused here.
        // From "1,0,0" a Fail gives "1,0,1", and a Success from there gives "1,1,0".
        std::vector<std::string> parts = SplitEntries(last, ',');
        if (parts.size() < 3) {
            Log::Warning("Error Code : Last entry does not contain expected number of elements.");
            return;
        }
        const auto wins = ParseCount(parts[1]);
        const auto notWon = ParseCount(parts[2]);
        if (!wins || !notWon) {
            Log::Warning("Error Code : Last entry is not made of numbers: " + last);
            return;
        }
        if (status == GameStatus::Fail) {
            parts[2] = std::to_string(*notWon + 1);
        } else {
            parts[1] = std::to_string(*wins + 1);
            parts[2] = std::to_string(*notWon - 1);
        }
        last = Join(parts, ',');
    } else {
        return;
    }

    twentyDayActivity = Join(entries, '-');
    WriteRecord();
}

void UserActivity::UpdatePlayerPointsBasedOnTime() {
    const std::int64_t now = ServerNow();
    const double minutes = static_cast<double>(now - lastPlayDate) / 60.0;
    const std::optional<int> next = FullnessAfter(currentPlayFullnes, minutes);
    // With no result, neither field is written and the date stays, so the gap keeps growing until
    // it reaches half a minute.
    if (!next) return;
    if (minutes < 5.0) {
        Log::Info("Geçen süre 5 dakikadan az.");
    } else {
        Log::Info("Geçen süre 5 dakikadan fazla. Tam olarak " + MinutesText(minutes) + " dakika geçti.");
    }

    currentPlayFullnes = *next;
    // Memory holds what was written, so the next start counts from the stored date.
    WriteField("ucpf", currentPlayFullnes, [this, now](bool ok) {
        if (ok) {
            lastPlayDate = now;
        } else {
            Log::Error("Failed to update Play Fullnes data");
        }
    });
    WriteField("lpud", now, [this, now](bool ok) {
        if (ok) {
            lastPlayDate = now;
        } else {
            Log::Error("Failed to update Last Play Date data");
        }
    });
}

void UserActivity::CalculateGameDifficultyDecision() {
    gameDifficultyDecision = static_cast<float>(UserManager::OnGetMotivation.raise());
    Log::Info("Game Difficulty Decision : " + MinutesText(gameDifficultyDecision));
    SmartDropEvents::OnSetDifficultyDecision.raise(gameDifficultyDecision);
}

// ===== Rules =====

std::int64_t UserActivity::UtcDay(std::int64_t unixSeconds) {
    std::int64_t day = unixSeconds / kSecondsPerDay;
    // C++ division rounds toward zero, so times before 1970 need a step down: -1 / 86400 is 0 with
    // remainder -1, giving day -1. Day 0 would otherwise span two days.
    if (unixSeconds % kSecondsPerDay < 0) --day;
    return day;
}

// Always returns at least one entry, so back() may be used on the result. An empty text gives one
// empty entry, and "a--b" gives three.
std::vector<std::string> UserActivity::SplitEntries(const std::string& record, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = record.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(record.substr(start));
            return out;
        }
        out.push_back(record.substr(start, at - start));
        start = at + 1;
    }
}

// Drops the oldest entry at the front and appends "0" for each day passed, so the length stays the
// same. Moving "1,2,0-0-1,0,1" by 2 days gives "1,0,1-0-0".
std::string UserActivity::ShiftRecord(const std::string& record, std::int64_t days) {
    std::vector<std::string> entries = SplitEntries(record);
    // After kDays steps every entry of a full record is "0", so more would change nothing. The cap
    // also keeps the loop short when no date was stored and the gap counts from 1970.
    const std::int64_t steps = std::min<std::int64_t>(days, kDays);
    for (std::int64_t i = 0; i < steps; ++i) {
        entries.erase(entries.begin());
        entries.push_back("0");
    }
    return Join(entries, '-');
}

// Counts separators, one fewer than the entries; what the entries contain is not checked.
bool UserActivity::IsWritable(const std::string& record) {
    return std::count(record.begin(), record.end(), '-') == kDays - 1;
}

// Below half a minute there is no change; below five minutes 5 is added; from then on each whole
// minute takes 1 away, down to 0. From 20, a gap of 3 minutes gives 25 and one of 12.7 gives 8.
std::optional<int> UserActivity::FullnessAfter(int fullness, double minutes) {
    if (minutes < 0.5) return std::nullopt;
    if (minutes < 5.0) return ToInt32(static_cast<std::int64_t>(fullness) + 5);
    // A first level ever counts from 1970: far more minutes than any fullness.
    const double whole = std::floor(std::min(minutes, 1.0e15));
    return ToInt32(std::max<std::int64_t>(0, fullness - static_cast<std::int64_t>(whole)));
}

// ===== Writes =====

void UserActivity::WriteRecord() {
    if (!IsWritable(*twentyDayActivity)) {
        Log::Warning("twentyDayActivity does not hold " + std::to_string(kDays) +
                     " entries; not written: " + *twentyDayActivity);
        return;
    }
    WriteField("tda", *twentyDayActivity, [](bool ok) {
        if (ok) {
            Log::Info("Update Activity");
        } else {
            Log::Error("Failed to update Activity Twenty Day Activity data");
        }
    });
}

void UserActivity::WriteField(const std::string& field, FieldValue value, std::function<void(bool)> done) {
    // `done` is passed without a move because the branch below may still need it. That branch
    // calls it before WriteField returns, so callers must have their state ready beforehand.
    Routine write = DataBaseManager::OnUpdateUserField.raise("general", field, std::move(value), done);
    if (write.empty()) {
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

std::int64_t UserActivity::ServerNow() const { return TimeManager::OnServerTime.raise(); }

} // namespace Ostrel::User::ActivityRange
