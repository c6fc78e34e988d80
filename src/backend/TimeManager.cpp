/*
 * Keeps a clock that is set by a server reply and advanced by a one-second tick, and drives life
 * restoring, the unlimited-life countdown and the day change from it. A good reply replaces the
 * running tick; a failed one shows an error panel and plans a retry. Queued life changes are
 * written one at a time, and the life count in memory follows a confirmed write. Unlimited-life
 * seconds have a queue of their own. HandleLifeDataLoaded fills the state from the user record and
 * writes defaults for missing values.
 */
#include "backend/TimeManager.h"

#include "backend/DataBaseManager.h"
#include "backend/DeviceManager.h"
#include "backend/ServerTimeData.h"
#include "backend/UserManager.h"
#include "events/DailySpinEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/core/Log.h"
#include "platform/device/Reachability.h"
#include "platform/net/JsonMapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

using Ostrel::Enums::ErrorType;
using Ostrel::Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::JsonMapper;
using Ostrel::Platform::Log;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Task;
using Ostrel::Platform::WaitForSecondsRealtime;
using Ostrel::Shop::ShopManagerEvents;
using Ostrel::User::UserManager;
using Ostrel::UserInterface::UIManagerEvents;

// ===== The server-time reply =====

namespace {

using Ostrel::Backend::ServerTimeData;

constexpr std::int64_t kDay = 86400;
// 14400 seconds after local midnight, where IsNewDay puts the boundary between two days.
constexpr std::int64_t kFourOClock = 4 * 3600;

// A stored whole number however the store delivered it; nothing when it is
// not a number at all.
std::optional<std::int64_t> AsWhole(const FieldValue& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsDouble()) {
        const double d = value.AsDouble();
        // Casting a double outside the 64-bit range is undefined, so such values count as no
        // number. The limits lie just inside that range. The cast drops a fraction: 7.9 becomes 7.
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Holds the value at the limits of int rather than letting it wrap: 3000000000 becomes 2147483647.
int ToInt32(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The pointer leads into the record itself, so it must not be used after the record changes or
// goes away.
const FieldValue* Find(const FieldMap& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? nullptr : &it->second;
}

std::string TwoDigits(std::int64_t v) {
    char text[32];
    if (v < 0) {
        // The sign is written apart so that two digits remain: -5 gives "-05", where a plain
        // "%02lld" would give "-5".
        std::snprintf(text, sizeof text, "-%02lld", static_cast<long long>(-v));
    } else {
        std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
    }
    return text;
}

// "2026-03-29 04:00:01" of Unix seconds taken as UTC.
std::string DateTimeText(std::int64_t unix) {
    using namespace std::chrono;
    const sys_seconds at{seconds(unix)};
    // Floor rounds down before 1970 too, which keeps the time of day from going negative: -1 gives
    // 1969-12-31 23:59:59.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{at - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

void ShowErrorPanel(ErrorType type) {
    if (auto* manager = Ostrel::GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, type);
}

} // namespace

// ===== Lifecycle =====

void TimeManager::OnEnable() {
    onLifeDecrease.attach(this, &TimeManager::LifeDecrease);
    onSuccessLifeData.attach(this, &TimeManager::SetSuccessLifeData);
    onCurrentLife.attach(this, &TimeManager::SetCurrentlife);
    onCurrentTimeLife.attach(this, &TimeManager::SetTimeCurrentlife);
    onSaveTimeLife.attach(this, &TimeManager::SaveTimeLife);
    OnUpdateMaxLife.attach(this, &TimeManager::UpdateMaxLifes);
    DataBaseManager::OnDataLoaded.attach(this, &TimeManager::HandleLifeDataLoaded);
    onGetServerTime.attach(this, &TimeManager::RestartServerTime);
    OnGetTimeLife.attach(this, &TimeManager::GetTimeLife);
    OnAddTimeLife.attach(this, &TimeManager::AddTimeLife);
    ShopManagerEvents::OnGameUpdateItemQuantity.attach(this, &TimeManager::UpdateItemQuantity);
    ShopManagerEvents::OnGrantItemOnce.attach(this, &TimeManager::GrantItemOnce);
    OnServerTime.attach(this, &TimeManager::SetServerTime);
    OnFormatTimeFromSeconds.attach(this, [](int time) { return FormatTimeFromSeconds(time); });
    OnGetUserLocaleTime.attach(this, &TimeManager::GetLocalTime);
    // Both flags are needed. The reply sets fetched_, but GetLocalTime works on
    // previousServerTimeUnix, which takes the new clock at the next tick.
    OnHasServerTime.attach(this, [this] { return fetched_ && ticked_; });
    // The administrator reset writes lives itself; take what it stored.
    Ostrel::GameManager::GameManager::OnResetValue.attach(this, &TimeManager::OnResetValue);
    Ostrel::GameManager::GameManager::OnResetData.attach(this, &TimeManager::ResetTimeLife);
}

void TimeManager::OnDisable() {
    // Detaching by owner also removes the lambdas attached in OnEnable, which cannot be named
    // again here.
    onLifeDecrease.detachAll(this);
    onSuccessLifeData.detachAll(this);
    onCurrentLife.detachAll(this);
    onCurrentTimeLife.detachAll(this);
    onSaveTimeLife.detachAll(this);
    OnUpdateMaxLife.detachAll(this);
    DataBaseManager::OnDataLoaded.detachAll(this);
    onGetServerTime.detachAll(this);
    OnGetTimeLife.detachAll(this);
    OnAddTimeLife.detachAll(this);
    ShopManagerEvents::OnGameUpdateItemQuantity.detachAll(this);
    ShopManagerEvents::OnGrantItemOnce.detachAll(this);
    OnServerTime.detachAll(this);
    OnFormatTimeFromSeconds.detachAll(this);
    OnGetUserLocaleTime.detachAll(this);
    OnHasServerTime.detachAll(this);
    Ostrel::GameManager::GameManager::OnResetValue.detachAll(this);
    Ostrel::GameManager::GameManager::OnResetData.detachAll(this);
}

void TimeManager::Start() { StartCoroutine(GetServerTime()); }

// ===== Server time =====

Routine TimeManager::GetServerTime() {
    // Marks the fetch as under way until the reply is in. RestartServerTime and RetryServerTime
    // look at this flag so as not to start a second one.
    fetching_ = true;
    // A serverTimeRequest that is set takes the place of the cloud function; its reply goes
    // through the same parsing.
    Task<std::string> reply = serverTimeRequest
                                  ? serverTimeRequest()
                                  : Ostrel::Platform::CloudFunctions::DefaultInstance().CallAsync(Ostrel::Platform::CloudFunctions::ServerTime);
    co_await reply;
    fetching_ = false;

    if (!reply.IsSucceeded()) {
        Log::Error(reply.Error());
        OnFetchFailed(ErrorType::Network);
        co_return;
    }
    std::string error;
    const auto data = JsonMapper::FromJson<ServerTimeData>(reply.Result(), &error);
    // A reply that arrived but cannot be read shows the Server panel, while a call that failed
    // shows the Network panel.
    if (!data) {
        Log::Error("Server time reply unreadable: " + error);
        OnFetchFailed(ErrorType::Server);
        co_return;
    }

    const std::int64_t fetchedUnix = data->timestamp._seconds;
    serverTime = std::chrono::sys_seconds{std::chrono::seconds(fetchedUnix)};
    fetched_ = true;
    // The player's local time follows the new clock from its first tick.
    ticked_ = false;
    // This reply already supplies a clock, so a retry still waiting is no longer wanted.
    if (retry_.isRunning()) StopCoroutine(retry_);

    // One tick only: a tick still running is replaced, never doubled.
    CancelInvoke(kTickName);
    InvokeRepeating(kTickName, 0.0f, 1.0f, [this] { UpdateLivesAndTimeToNextRestore(); });
    CancelInvoke(kDayCheckName);
    // One second behind the first tick, since the day check reads previousServerTimeUnix and that
    // must come from the new clock by then.
    Invoke(kDayCheckName, 1.0f, [this] { CheckIfOneDayHasPassedSinceLastLoginAndTimeIsAfterFour(); });

    Ostrel::GameManager::GameManager::OnActivetedManagerItems.raise();
    OnServerTimeFetched.raise(fetchedUnix);
    Log::Info("Time Manager -3 : Read ServerTime : " + DateTimeText(fetchedUnix));
}

void TimeManager::RestartServerTime() {
    // Stops the tick before the fetch, so the clock and both countdowns stand still until a reply
    // is read successfully.
    CancelInvoke(kTickName);
    if (retry_.isRunning()) StopCoroutine(retry_);
    // A fetch already under way restarts the tick when it answers.
    if (fetching_) return;
    StartCoroutine(GetServerTime());
}

void TimeManager::OnFetchFailed(ErrorType panel) {
    // The game would stand still without a clock: say so and try again.
    ShowErrorPanel(panel);
    // A second failure while a retry is waiting does not add another one.
    if (!retry_.isRunning()) retry_ = StartCoroutine(RetryServerTime());
}

Routine TimeManager::RetryServerTime() {
    // Waits the fixed time first, then for the network to be reachable, and fetches only if no
    // other fetch has begun in the meantime.
    co_await WaitForSecondsRealtime{kRetrySeconds};
    // A loop rather than a predicate wait: g++ 12 destroys a lambda
    // temporary inside co_await twice.
    while (!Ostrel::Platform::Reachability::IsReachable()) co_await Ostrel::Platform::NextFrame{};
    if (!fetching_) StartCoroutine(GetServerTime());
}

std::int64_t TimeManager::ClockUnix() const { return serverTime.time_since_epoch().count(); }

// ===== The one-second tick =====

void TimeManager::UpdateLivesAndTimeToNextRestore() {
    // The clock moves before it is used, so a reply of 1000 makes the first tick work with 1001.
    serverTime += std::chrono::seconds(1);
    const std::int64_t now = ClockUnix();

    DailySpinEvents::OnUpdateSpinTime.raise(serverTime);
    StableRewardEvents::OnUpdateStableEventTime.raise();

    if (currentLifes < maxLives) {
        const std::int64_t period = RestorePeriodSeconds();
        const std::int64_t elapsed = now - RestoreBase(now);
        // With a period of 1800, a base of 1000 and a clock of 5000, elapsed is 4000, restored is
        // 2 and next is 1800 - 400 = 1400. At an exact multiple, next is a full period, not 0.
        const std::int64_t restored = elapsed / period;
        const std::int64_t next = period - (elapsed - restored * period);
        secondsToNextLifeRestore = ToInt32(next);
        // A restore already queued or in flight is the one that counts.
        if (restored >= 1 && lifeQueue_.empty() && !lifeWriteInFlight_) QueueLifeChange(LifeChange::Restore);
        UIManagerEvents::onTimeText.raise(FormatTimeFromSeconds(secondsToNextLifeRestore), true, false);
    } else {
        UIManagerEvents::onTimeText.raise("Full", true, true);
    }

    // 0 means no earlier time is known, as after loading a record without "ulsd". Counting from it
    // would take the whole Unix time off the countdown.
    if (previousServerTimeUnix > 0) {
        // A clock that stepped back gives nothing away.
        const std::int64_t diff = std::max<std::int64_t>(0, now - previousServerTimeUnix);
        // After loading, the previous time is the stored one, so the first tick also takes off the
        // time the game was closed: 600 seconds left, saved at 1000, clock now 1250, leaves 350.
        currentTimeLifes = ToInt32(std::max<std::int64_t>(0, currentTimeLifes - diff));
        ShopManagerEvents::OnShopTimeCalculate.raise(diff, currentTimeLifes);
    }
    previousServerTimeUnix = now;
    ticked_ = true;

    // Raised after the restore text above, so while unlimited life runs its countdown is the last
    // text sent in the tick.
    if (currentTimeLifes > 0) UIManagerEvents::onTimeText.raise(FormatTimeFromSeconds(currentTimeLifes), false, false);
}

std::int64_t TimeManager::RestoreBase(std::int64_t now) {
    const double base = updatedTimestampDouble;
    // Gives the time from which restoring is counted. A base that is not finite, is negative or
    // lies ahead of the clock is replaced by the present, so the elapsed time cannot be negative.
    // Loading uses -1 to ask for exactly this.
    if (!std::isfinite(base) || base < 0.0 || base > static_cast<double>(now)) {
        // Memory takes the new base before the change is queued, so the next call finds a usable
        // one and does not queue another Rebase.
        updatedTimestampDouble = static_cast<double>(now);
        // Stored too, or every later run would count again from its own start.
        QueueLifeChange(LifeChange::Rebase);
        return now;
    }
    return static_cast<std::int64_t>(base);
}

int TimeManager::RestorePeriodSeconds() const {
    // The result is used as a divisor, so it is at least 1. Large values are capped before the
    // cast, because converting a float that does not fit an int is undefined.
    if (!std::isfinite(timeToRestoreLife) || timeToRestoreLife < 1.0f) return 1;
    if (timeToRestoreLife >= 2147483647.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(timeToRestoreLife);
}

// ===== Lives =====

void TimeManager::LifeDecrease() {
    // Losing costs no life while unlimited-life seconds remain. SendNextLifeChange asks again,
    // since the countdown can change while the request waits.
    if (currentTimeLifes > 0) return;
    QueueLifeChange(LifeChange::Decrease);
}

void TimeManager::SetSuccessLifeData() {
    if (currentTimeLifes > 0 || currentLifes >= maxLives) return;
    QueueLifeChange(LifeChange::WinBack);
}

void TimeManager::UpdateItemQuantity(Items items, int value) {
    if (items != Items::Life) return;
    QueueLifeChange(LifeChange::Grant, value);
}

void TimeManager::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    // Items this component does not keep are passed over, and done is not called for them.
    if (items != Items::Life && items != Items::TimeLife) return;
    if (!Ostrel::Backend::GrantList::IsValidId(grantId)) {
        Log::Error("Refused: a grant without a usable id (\"" + grantId + "\").");
        if (done) done(false);
        return;
    }
    if (items == Items::TimeLife) {
        UIManagerEvents::OnControlDataLoadPanel.raise(true);
        // The loading panel is raised before the push, and both closing callbacks lower it. The
        // last callback answers true without adding seconds, so a grant that needs no new write
        // still counts as delivered.
        timeLifeQueue_.PushOnce(
            std::move(grantId), [value](std::int64_t left) { return std::optional<std::int64_t>(left + value); },
            [this, value, done](bool ok, std::int64_t) {
                if (ok) {
                    OnTimeLifeAdded(value);
                } else {
                    Log::Error("Failed to update TimeLife data");
                }
                UIManagerEvents::OnControlDataLoadPanel.raise(false);
                if (done) done(ok);
            },
            [done] {
                UIManagerEvents::OnControlDataLoadPanel.raise(false);
                if (done) done(true);
            });
        return;
    }
    // A listed id has already landed, so the answer is yes and no life is added.
    if (lifeGrants_.Contains(grantId)) {
        if (done) done(true);
        return;
    }
    // The same id can still be queued twice before either is confirmed; SendNextLifeChange checks
    // the list again when it takes each one out.
    lifeQueue_.push_back({LifeChange::Grant, value, std::move(grantId), std::move(done)});
    SendNextLifeChange();
}

void TimeManager::QueueLifeChange(LifeChange change, int amount) {
    lifeQueue_.push_back({change, amount});
    SendNextLifeChange();
}

void TimeManager::SendNextLifeChange() {
    // Lets one change through at a time. A change that no longer applies is skipped with continue,
    // so it does not hold up those behind it.
    while (!lifeWriteInFlight_ && !lifeQueue_.empty()) {
        // Copied, not referenced, because pop_front destroys the element and the write's callback
        // needs it later.
        const LifeOperation op = lifeQueue_.front();
        lifeQueue_.pop_front();
        if (!op.grantId.empty() && lifeGrants_.Contains(op.grantId)) {
            // The same grant landed ahead of this one.
            if (op.done) op.done(true);
            continue;
        }

        // Each change is taken on the lives confirmed now, not when it was asked.
        const std::int64_t lives = currentLifes;
        std::int64_t value = lives;
        bool moveBase = true;
        switch (op.change) {
        case LifeChange::LoadDefault:
            value = 0;
            // Zero lives written for a record that has none must not count as a fresh change, or
            // the first restore would have to wait a full period.
            moveBase = false;
            break;
        case LifeChange::Restore: {
            if (lives >= maxLives) continue;
            const std::int64_t now = ClockUnix();
            // Counted again at sending time, as the lives or the base may have moved since the
            // tick asked. With 3 of 5 lives and 4 periods gone, the sum is 7 and the cap makes it
            // 5.
            const std::int64_t restored = (now - RestoreBase(now)) / RestorePeriodSeconds();
            if (restored < 1) continue;
            value = std::min<std::int64_t>(lives + restored, maxLives);
            break;
        }
        case LifeChange::Decrease:
            if (currentTimeLifes > 0) continue;
            value = lives - 1;
            break;
        case LifeChange::WinBack:
            if (currentTimeLifes > 0 || lives >= maxLives) continue;
            value = lives + 1;
            break;
        case LifeChange::Grant:
            // Unlike Restore and WinBack, a grant is not held to maxLives: 4 lives of 5 and a
            // grant of 3 give 7.
            value = lives + op.amount;
            break;
        case LifeChange::Rebase:
            // The value stays at the present lives, so the same count is written again and just
            // the base moves.
            break;
        }
        const int written = ToInt32(value);

        // Set before the write goes out. WriteField and WriteFields can call back at once with
        // false, and that callback clears the flag; setting it afterwards would leave the queue
        // blocked.
        lifeWriteInFlight_ = true;
        // Before the first fetch the clock means nothing: 0 lets the first
        // tick restore at once, as memory does.
        const std::int64_t base = moveBase || fetched_ ? ClockUnix() : 0;
        auto lifeWritten = [this, op, written](bool ok) { OnLifeWritten(op, written, ok); };
        if (!op.grantId.empty()) {
            // The lives, their restore base and the grant land together.
            WriteFields({{"life", written}, {"uld", base}, {"lifeGrants", lifeGrants_.With(op.grantId)}},
                        [lifeWritten](bool ok) {
                            if (ok) Log::Info("Server time updated");
                            lifeWritten(ok);
                        });
            continue;
        }
        // Without a grant the base and the lives are two separate writes. A failure of the base is
        // only logged; the outcome of the life write decides what OnLifeWritten does.
        WriteField("uld", base, [](bool ok) {
            if (ok) {
                Log::Info("Server time updated");
            } else {
                Log::Error("Failed to update server time");
            }
        });
        WriteField("life", written, lifeWritten);
    }
}

void TimeManager::OnLifeWritten(const LifeOperation& op, int value, bool ok) {
    const LifeChange change = op.change;
    // Cleared first, because both paths below call SendNextLifeChange, which does nothing while it
    // is set.
    lifeWriteInFlight_ = false;
    if (!ok) {
        Log::Error("Failed to update life data");
        // The failed change is not queued again and the lives in memory stay as they were, but its
        // owner is told and the next change gets its turn.
        if (op.done) op.done(false);
        SendNextLifeChange();
        return;
    }
    // Listed only after confirmation, so a grant whose write failed can be tried again with the
    // same id.
    if (!op.grantId.empty()) lifeGrants_.Add(op.grantId);
    if (op.done) op.done(true);
    currentLifes = value;
    if (change != LifeChange::LoadDefault) updatedTimestampDouble = static_cast<double>(ClockUnix());
    UIManagerEvents::onLifeText.raise(currentLifes);
    if (change == LifeChange::Decrease) {
        Log::Info("Can Azaldı : " + std::to_string(currentLifes));
    } else {
        Log::Info("Life data updated");
    }
    SendNextLifeChange();
    // Losing a life also fetches the server clock anew. The next queued change is sent first,
    // before the tick is stopped.
    if (change == LifeChange::Decrease) RestartServerTime();
}

void TimeManager::SaveTimeLife() {
    // The seconds left when the write goes out, behind any grant in flight.
    timeLifeQueue_.Push([](std::int64_t left) { return std::optional<std::int64_t>(left); },
                        [](bool ok, std::int64_t) {
                            if (!ok) Log::Error("Failed to update TimeLife data");
                        });
    // Stored as the partner of the seconds above: the next load subtracts the time passed since
    // this moment from them.
    WriteField("ulsd", previousServerTimeUnix, [](bool ok) {
        if (ok) {
            Log::Info("Server time updated");
        } else {
            Log::Error("Failed to update server time");
        }
    });
    ShopManagerEvents::OnSaveBoosterTimer.raise();
}

void TimeManager::AddTimeLife(int time, std::function<void(bool)> done) {
    // Works on the seconds the queue hands over, and memory grows in the callback, so a failed
    // write adds nothing to the running countdown.
    timeLifeQueue_.Push([time](std::int64_t left) { return std::optional<std::int64_t>(left + time); },
                        [this, time, done = std::move(done)](bool ok, std::int64_t) {
                            if (ok) {
                                OnTimeLifeAdded(time);
                            } else {
                                Log::Error("Failed to update TimeLife data");
                            }
                            if (done) done(ok);
                        });
}

void TimeManager::OnTimeLifeAdded(int time) {
    // On what the tick has left meanwhile.
    currentTimeLifes = ToInt32(std::int64_t{currentTimeLifes} + time);
    Log::Info("Time Life Added");
}

void TimeManager::ResetTimeLife() {
    // Memory drops to 0 at once, without waiting for the store, so unlimited life ends even if the
    // write fails.
    currentTimeLifes = 0;
    timeLifeQueue_.PushValue(0, [](bool ok, std::int64_t) {
        if (!ok) Log::Error("Failed to update TimeLife data");
    });
}

void TimeManager::UpdateMaxLifes(int newValue) {
    // The new cap takes effect after confirmation; until then, and after a failure, restoring
    // keeps to the old one.
    WriteField("maxlife", newValue, [this, newValue](bool ok) {
        if (ok) {
            maxLives = newValue;
            Log::Info("max life updated");
        } else {
            Log::Error("Failed to update max life");
        }
    });
}

void TimeManager::OnResetValue(const std::string& groupName, const std::string& fieldName, const FieldValue& value) {
    if (groupName != "general") return;
    const auto whole = AsWhole(value);
    // A value that is not a usable number leaves memory unchanged.
    if (!whole) return;
    if (fieldName == "life") {
        currentLifes = ToInt32(*whole);
        UIManagerEvents::onLifeText.raise(currentLifes);
    } else if (fieldName == "maxlife") {
        maxLives = ToInt32(*whole);
    } else if (fieldName == "tlife") {
        currentTimeLifes = ToInt32(*whole);
    }
}

// ===== Clock, local time and the day change =====

std::int64_t TimeManager::GetLocalTime() const {
    const std::chrono::seconds offset = DeviceManager::OnGetUtcOffset.raise();
    // Built on the last tick's time, not on the device clock. Between a load and the next tick
    // that is the stored "ulsd", or 0 when there is none.
    const std::int64_t local = previousServerTimeUnix + offset.count();
    Log::Info("UTC : " + std::to_string(offset.count()));
    Log::Info("Local Date and Time: " + DateTimeText(local));
    return local;
}

bool TimeManager::IsNewDay(std::int64_t localNow, std::int64_t lastLoginLocal) {
    // The latest 04:00 at or before localNow.
    const std::int64_t sinceFour = localNow - kFourOClock;
    // Integer division cuts toward zero, so negative values are rounded down by hand: -1 gives
    // -((1 + 86399) / 86400) = -1, the day before.
    const std::int64_t dayStart = (sinceFour >= 0 ? sinceFour / kDay : -((-sinceFour + kDay - 1) / kDay)) * kDay;
    const std::int64_t boundary = dayStart + kFourOClock;
    // With a clock of 100801 the boundary is 86400 + 14400 = 100800, so a last login at 100000
    // makes a new day. At exactly 100800 it is not yet one, and a login at the boundary already
    // belongs to the new day.
    return localNow > boundary && lastLoginLocal < boundary;
}

void TimeManager::CheckIfOneDayHasPassedSinceLastLoginAndTimeIsAfterFour() {
    const std::int64_t local = GetLocalTime();
    if (!IsNewDay(local, lastLoginLocalTime)) {
        Log::Info("The condition was not met.");
        return;
    }
    Log::Warning("Last login was at least one day ago and current time is after 04:00.");
    // The day is stored before it is announced. The new-day event is raised only once the write is
    // confirmed, so a failure does not announce a day that the record lacks.
    WriteField("lllt", local, [this](bool ok) {
        if (!ok) {
            // The next check finds the new day again.
            Log::Error("Failed to update general Last login Local time");
            return;
        }
        Log::Info("General Last login Local time updated");
        // Read again after the write, so memory may be slightly later than the stored value.
        lastLoginLocalTime = GetLocalTime();
        UserManager::OnNewDayGameSeries.raise();
    });
}

std::string TimeManager::FormatTimeFromSeconds(int time) {
    const std::int64_t t = time;
    const std::int64_t seconds = t % 60;
    const std::int64_t minutes = (t / 60) % 60;
    const std::int64_t hours = (t / 3600) % 24;
    // The hours appear from 3600 seconds on: 3725 gives "01:02:05" and 125 gives "02:05".
    if (t >= 3600) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

// ===== Loading =====

void TimeManager::HandleLifeDataLoaded(const FieldMap& userData) {
    // 1. Lives and their restore base.
    if (const FieldValue* life = Find(userData, "general/life"); life && AsWhole(*life)) {
        currentLifes = ToInt32(*AsWhole(*life));
        UIManagerEvents::onLifeText.raise(currentLifes);
        const FieldValue* base = Find(userData, "general/uld");
        if (base && AsWhole(*base)) {
            // AsWhole serves here as a check for a finite number in range; a base stored as a
            // double keeps its fraction.
            updatedTimestampDouble = base->IsDouble() ? base->AsDouble() : static_cast<double>(base->AsInteger());
        } else {
            // No base stored: restore time counts from the first tick.
            updatedTimestampDouble = -1.0;
        }
    } else {
        // Goes through the queue like other life changes, so it cannot overlap a life write
        // already in flight.
        QueueLifeChange(LifeChange::LoadDefault);
    }

    // 2. The life cap.
    if (const FieldValue* cap = Find(userData, "general/maxlife"); cap && AsWhole(*cap)) {
        maxLives = ToInt32(*AsWhole(*cap));
    } else {
        WriteField("maxlife", 5, [this](bool ok) {
            if (ok) {
                // The default cap reaches memory with the confirmation; a failed write leaves
                // maxLives as it was.
                maxLives = 5;
            } else {
                Log::Error("Failed to update max life");
            }
        });
    }

    // Lets GrantItemOnce recognise grants that landed in an earlier run, so a repeated delivery is
    // answered without a second write.
    lifeGrants_.Load(userData, "general/life");
    timeLifeQueue_.LoadGrants(userData);

    // 3. Unlimited-life seconds.
    if (const FieldValue* timed = Find(userData, "general/tlife"); timed && AsWhole(*timed)) {
        currentTimeLifes = ToInt32(*AsWhole(*timed));
    } else {
        timeLifeQueue_.PushValue(0, [](bool ok, std::int64_t) {
            // Memory holds 0 already; a grant queued behind adds to it.
            if (!ok) Log::Error("Failed to update TimeLife data");
        });
    }

    // 4. When the life timer was last saved.
    if (const FieldValue* saved = Find(userData, "general/ulsd"); saved && AsWhole(*saved)) {
        // Becomes the starting point of the next tick's countdown, which is how time spent outside
        // the game is charged.
        previousServerTimeUnix = *AsWhole(*saved);
    } else {
        previousServerTimeUnix = 0;
        WriteField("ulsd", std::int64_t{0}, [](bool ok) {
            if (!ok) Log::Error("Failed to update server time");
        });
    }
    // The last tick's time is the stored one again until the next tick.
    ticked_ = false;

    // 5. The last day change seen.
    if (const FieldValue* last = Find(userData, "general/lllt"); last && AsWhole(*last)) {
        lastLoginLocalTime = *AsWhole(*last);
    } else {
        // Depends on step 4 being done, because GetLocalTime adds the device's offset to
        // previousServerTimeUnix.
        WriteField("lllt", GetLocalTime(), [this](bool ok) {
            if (ok) {
                Log::Info("General Last login Local time updated");
                lastLoginLocalTime = GetLocalTime();
            } else {
                Log::Error("Failed to update general Last login Local time");
            }
        });
    }
}

// ===== Writes =====

void TimeManager::WriteFields(FieldMap fields, std::function<void(bool)> done) {
    Routine write = DataBaseManager::OnUpdateUserFields.raise("general", std::move(fields), done);
    // An empty routine means there is no write to run. The callback still gets false, since
    // callers wait for an answer: without it lifeWriteInFlight_ would stay set and no further life
    // change would go out.
    if (write.empty()) {
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

void TimeManager::WriteField(const std::string& field, FieldValue value, std::function<void(bool)> done) {
    // The callback is passed as a copy, because the empty case below still needs it.
    Routine write = DataBaseManager::OnUpdateUserField.raise("general", field, std::move(value), done);
    if (write.empty()) {
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}
