#pragma once
// TimeManager: the game's clock and the keeper of lives. It fetches the
// server time, advances it with a one-second tick, restores lives that have
// come due, counts down the unlimited-life time (handing the elapsed time to
// the shop's timed items), drives the per-second countdowns of the prize
// wheel and the weekly track, finds the 04:00 local day change and formats
// countdown texts. Nothing stored or compared comes from the device clock.
//
// One of the managers switched on once the user record is read; it lives for
// the whole run. A successful fetch is what lets the main menu start.
//
// Every write of "life" goes through one queue: each is computed from the
// lives confirmed at the moment it is sent, and only one is in flight, so
// memory and the stored value stay equal and a tick that comes while a
// restore is pending does not restore twice. "tlife" has a queue of its
// own: the load default, the saves, granted seconds and the reset go out one
// at a time, each from the seconds left when it is sent, so a grant made
// before the first tick builds on the stored time and a save in flight
// cannot write over a grant.

#include "backend/GrantList.h"
#include "backend/UserFieldQueue.h"
#include "events/TimeManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "shared/Enums.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class TimeManager : public Ostrel::Platform::Component, public TimeManagerEvents {
public:
    // ---- Fields ---------------------------------------------------------------
    // The scene sets 5 and 1800.
    int maxLives = 5;
    // Seconds; only the whole part counts, and never less than 1 s.
    float timeToRestoreLife = 60.0f;
    int currentLifes = 0;
    int secondsToNextLifeRestore = 0;
    std::int64_t previousServerTimeUnix = 0;
    int currentTimeLifes = 0;
    std::int64_t lastLoginLocalTime = 0;
    // The server clock; 0001-01-01 00:00:00 UTC until the first fetch.
    std::chrono::sys_seconds serverTime{std::chrono::seconds(kEarliestUnix)};
    // The restore base: server Unix seconds from which restore time counts.
    double updatedTimestampDouble = 0.0;
    // Where the server time comes from; empty: the backend's "getServerTime"
    // function (CloudFunctions, embedded unless "cloud.functionsUrl" is set).
    // The task's value is the reply body.
    std::function<Ostrel::Platform::Task<std::string>()> serverTimeRequest;

    static constexpr std::int64_t kEarliestUnix = -62135596800;
    static constexpr const char* kTickName = "UpdateLivesAndTimeToNextRestore";
    static constexpr const char* kDayCheckName = "CheckIfOneDayHasPassedSinceLastLoginAndTimeIsAfterFour";
    // A failed fetch is tried again no sooner than this, once reachable.
    static constexpr float kRetrySeconds = 5.0f;

    // ---- Server time ------------------------------------------------------------
    // Started when the component first runs and by every restart.
    Ostrel::Platform::Routine GetServerTime();
    // Stops the tick and fetches again (resume, a spent life).
    void RestartServerTime();
    // Whether a fetch has succeeded in this run.
    bool HasServerTime() const { return fetched_; }

    // ---- The one-second tick ---------------------------------------------------
    void UpdateLivesAndTimeToNextRestore();

    // ---- Lives -----------------------------------------------------------------
    void LifeDecrease();
    void SetSuccessLifeData();
    // The grant hub: only Life counts here, not capped at the maximum.
    void UpdateItemQuantity(Ostrel::Enums::Items items, int value);
    int SetCurrentlife() const { return currentLifes; }
    int SetTimeCurrentlife() const { return currentTimeLifes; }
    void SaveTimeLife();
    void GetTimeLife(int time) { currentTimeLifes = time; }
    // Granted unlimited-life seconds (the shop forwards its grants here).
    void AddTimeLife(int time, std::function<void(bool)> done);
    // The once-only grant of lives and unlimited-life seconds: the key with
    // its grant list ("general/lifeGrants", "general/tlifeGrants") in one
    // write, through the key's queue.
    void GrantItemOnce(Ostrel::Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    void UpdateMaxLifes(int newValue);
    // The restore period in whole seconds, at least 1.
    int RestorePeriodSeconds() const;

    // ---- Clock, local time and the day change ----------------------------------
    std::int64_t SetServerTime() const { return previousServerTimeUnix; }
    std::int64_t GetLocalTime() const;
    void CheckIfOneDayHasPassedSinceLastLoginAndTimeIsAfterFour();
    // A new day: `localNow` is past the latest 04:00 at or before it and
    // `lastLoginLocal` is before that 04:00 (both strict).
    static bool IsNewDay(std::int64_t localNow, std::int64_t lastLoginLocal);
    // "mm:ss", or "hh:mm:ss" from one hour on (whole days are not shown).
    static std::string FormatTimeFromSeconds(int time);

    // ---- Loading ---------------------------------------------------------------
    void HandleLifeDataLoaded(const Ostrel::Platform::FieldMap& userData);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // One queued change of "life"; its value is computed when it is sent.
    // Rebase stores the lives as they are with now as their restore base.
    enum class LifeChange { LoadDefault, Restore, Decrease, WinBack, Grant, Rebase };
    struct LifeOperation {
        LifeChange change;
        int amount = 0;
        // A once-only grant: its id, and who hears the outcome.
        std::string grantId;
        std::function<void(bool)> done;
    };

    std::int64_t ClockUnix() const;
    void QueueLifeChange(LifeChange change, int amount = 0);
    void SendNextLifeChange();
    void OnLifeWritten(const LifeOperation& op, int value, bool ok);
    // After a confirmed time-life grant.
    void OnTimeLifeAdded(int time);
    // The restore base as whole seconds; a base before 1970, in the future
    // or not a number counts from now, and now is stored as the base.
    std::int64_t RestoreBase(std::int64_t now);
    void OnFetchFailed(Ostrel::Enums::ErrorType panel);
    Ostrel::Platform::Routine RetryServerTime();
    // The administrator reset: no unlimited-life time left.
    void ResetTimeLife();
    void OnResetValue(const std::string& groupName, const std::string& fieldName,
                      const Ostrel::Platform::FieldValue& value);
    // One single-field write of "general" run on this component. With no data
    // layer listening nothing is written and `done` gets false at once.
    void WriteField(const std::string& field, Ostrel::Platform::FieldValue value, std::function<void(bool)> done);
    void WriteFields(Ostrel::Platform::FieldMap fields, std::function<void(bool)> done);

    Ostrel::Backend::UserFieldQueue timeLifeQueue_{*this, "general", "tlife", [this] { return currentTimeLifes; }};
    std::deque<LifeOperation> lifeQueue_;
    Ostrel::Backend::GrantList lifeGrants_;
    bool lifeWriteInFlight_ = false;
    bool fetched_ = false;
    // A tick has run on the fetched clock: the server time and the player's
    // local time read it (before that they read the stored last time).
    bool ticked_ = false;
    bool fetching_ = false;
    Ostrel::Platform::RoutineHandle retry_;
};
