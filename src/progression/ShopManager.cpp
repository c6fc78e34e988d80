/*
 * Takes grants from events and passes each to its owner, keeping the three booster timers itself.
 * A booster grant goes through AddTime into that timer's write queue, and the seconds in memory
 * grow only when the write succeeds. Between grants the tick runs the seconds down, while loading
 * and resetting replace them. TimerOf hands out references to the members, so one loop body can
 * serve all three timers.
 */
#include "progression/ShopManager.h"

#include "backend/TimeManager.h"
#include "events/BoosterManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <optional>

namespace Ostrel::Shop {

using Booster::BoosterManagerEvents;
using Backend::UserFieldQueue;
using Enums::BoosterType;
using Enums::Items;
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::Log;
using UserInterface::UIManagerEvents;

// ===== Lifecycle =====

void ShopManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &ShopManager::HandleTimerDataLoaded);
    OnShopTimeCalculate.attach(this, &ShopManager::TimerCalculate);
    OnGetCheckBoosterTimer.attach(this, &ShopManager::GetCheckBoosterTimer);
    OnSaveBoosterTimer.attach(this, &ShopManager::SaveBoosterTimer);
    OnGameUpdateItemQuantity.attach(this, &ShopManager::UpdateItemQuantity);
    OnGrantItemOnce.attach(this, &ShopManager::GrantItemOnce);
    OnBuyMoreItemType.attach(this, &ShopManager::SetMoreItemType);
    GameManager::GameManagerEvents::OnResetData.attach(this, &ShopManager::ResetData);
    OnSetPurchaseFailedPanel.attach(this, &ShopManager::SetPurchaseFailedPanel);
}

void ShopManager::OnDisable() {
    // Matches OnEnable event for event; a handler attached there needs its detach here, or it
    // would go on hearing events while disabled.
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    OnShopTimeCalculate.detachAll(this);
    OnGetCheckBoosterTimer.detachAll(this);
    OnSaveBoosterTimer.detachAll(this);
    OnGameUpdateItemQuantity.detachAll(this);
    OnGrantItemOnce.detachAll(this);
    OnBuyMoreItemType.detachAll(this);
    GameManager::GameManagerEvents::OnResetData.detachAll(this);
    OnSetPurchaseFailedPanel.detachAll(this);
}

// ===== The grant hub =====

void ShopManager::UpdateItemQuantity(Items items, int value) {
    switch (items) {
    case Items::TimeLife: AddTimeLife(value); break;
    case Items::BoosterBigBombTime: AddTimeBigBomb(value); break;
    case Items::BoosterBombTime: AddTimeBomb(value); break;
    case Items::BoosterRocketTime: AddTimeRocket(value); break;
    case Items::Coin: AddCoins(value); break;
    // Wheel, track, calendar and chest texts may name these too; they are
    // credited as a level win credits them.
    case Items::Star: User::UserManagerEvents::OnAddStar.raise(value); break;
    case Items::Key:
        // The key event carries no amount, so it is raised once per key: a value of 3 raises it
        // three times, 0 or less not at all.
        for (int i = 0; i < value; ++i) TicketManagerEvents::OnAddTicketKey.raise();
        break;
    case Items::Orange: StableRewardEvents::OnSetStableRewardProgress.raise(value); break;
    default: break;
    }
}

void ShopManager::AddTimeLife(int time) {
    // Checked before the loading panel is shown, because without a handler no callback would come
    // to hide it again.
    if (!TimeManager::OnAddTimeLife.hasHandlers()) {
        Log::Error("Failed to update TimeLife data");
        return;
    }
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    // TimeManager adds to the seconds it holds itself, which are right from
    // the moment the record is read, not from the first tick.
    TimeManager::OnAddTimeLife.raise(time, [](bool) { UIManagerEvents::OnControlDataLoadPanel.raise(false); });
}

void ShopManager::AddTimeBigBomb(int time) { AddTime(BoosterType::BigBomb, time); }
void ShopManager::AddTimeBomb(int time) { AddTime(BoosterType::Bomb, time); }
void ShopManager::AddTimeRocket(int time) { AddTime(BoosterType::Rocket, time); }

void ShopManager::AddTime(BoosterType type, int time) { AddTime(type, time, {}, {}); }

// Both the plain and the once-only grant end here. The loading panel goes up first, and each
// callback below takes it down, so a new outcome must do the same.
void ShopManager::AddTime(BoosterType type, int time, std::string grantId, std::function<void(bool)> done) {
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    Timer timer = TimerOf(type);
    auto add = [time](std::int64_t left) { return std::optional<std::int64_t>(left + time); };
    // The reference is bound to the member behind timer.seconds, not to the local Timer, which is
    // gone by the time the write answers. The failure text is copied for the same reason.
    auto written = [&seconds = timer.seconds, failure = timer.failure, time, done](bool ok, std::int64_t) {
        if (!ok) {
            Log::Error(failure);
        } else {
            // On what the tick has left meanwhile.
            seconds = UserFieldQueue::ToInt32(std::int64_t{seconds} + time);
        }
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (done) done(ok);
    };
    // Without an id nothing marks the grant as done, so each call adds its time again.
    if (grantId.empty()) {
        timer.queue.Push(add, written);
        return;
    }
    // The last callback is for an id that has already counted: it reports success but leaves the
    // seconds alone, so a repeated delivery is confirmed without adding time twice.
    timer.queue.PushOnce(std::move(grantId), add, written, [done] {
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (done) done(true);
    });
}

void ShopManager::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    switch (items) {
    case Items::BoosterBigBombTime: AddTime(BoosterType::BigBomb, value, std::move(grantId), std::move(done)); break;
    case Items::BoosterBombTime: AddTime(BoosterType::Bomb, value, std::move(grantId), std::move(done)); break;
    case Items::BoosterRocketTime: AddTime(BoosterType::Rocket, value, std::move(grantId), std::move(done)); break;
    // The ticket event and the weekly track keep these with their grant
    // lists and answer themselves; without them nothing can count once.
    case Items::Key:
    case Items::Orange: {
        // Answers only when nobody listens for the kind. Answering beside the owner would count
        // the item twice in a chest's tally; staying silent without an owner would leave the
        // caller waiting.
        const bool owned = items == Items::Key ? TicketManagerEvents::OnAddTicketKey.hasHandlers()
                                               : StableRewardEvents::OnSetStableRewardProgress.hasHandlers();
        if (owned) break;
        Log::Error("Cannot grant item " + std::to_string(static_cast<int>(items)) + " once");
        if (done) done(false);
        break;
    }
    // Kinds kept elsewhere get no answer from here, not even a failure, since their owners hear
    // the same event.
    default: break;
    }
}

void ShopManager::AddCoins(int amount) { User::UserManagerEvents::OnAddCoins.raise(amount); }

ShopManager::Timer ShopManager::TimerOf(BoosterType type) {
    switch (type) {
    case BoosterType::BigBomb: return {currentTimeBigBomb, bigBombQueue_, "Failed to update Booster Time BigBomb data"};
    case BoosterType::Bomb: return {currentTimeBomb, bombQueue_, "Failed to update Booster Time Bomb data"};
    case BoosterType::Rocket: break;
    }
    // Rocket leaves the switch to return here, which also gives the function a result for a value
    // outside the three cases.
    return {currentTimeRocket, rocketQueue_, "Failed to update Booster Time Rocket data"};
}

// ===== Timed items =====

void ShopManager::TimerCalculate(std::int64_t difference, int lifeTimer) {
    for (BoosterType type : {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}) {
        int& seconds = TimerOf(type).seconds;
        // A timer that has run out is skipped, so its text is sent one last time on the tick that
        // brings it to 0 and not on later ones.
        if (seconds <= 0) continue;
        // Clamped because a tick can cover more than is left: 5 s less a difference of 8 gives 0,
        // not -3.
        seconds = UserFieldQueue::ToInt32(std::max<std::int64_t>(0, std::int64_t{seconds} - difference));
        BoosterManagerEvents::OnBoosterTimer.raise(type, FormatTimeFromSeconds(seconds));
    }
    // Copied rather than counted down; taking off the difference here as well would run the lives
    // down twice.
    currentTimeLife = lifeTimer;
}

std::string ShopManager::FormatTimeFromSeconds(int timeDate) { return TimeManager::FormatTimeFromSeconds(timeDate); }

void ShopManager::GetCheckBoosterTimer() {
    BoosterManagerEvents::OnCheckBoosterTimer.raise(currentTimeBigBomb, currentTimeBomb, currentTimeRocket);
}

void ShopManager::SaveBoosterTimer() {
    for (BoosterType type : {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}) {
        Timer timer = TimerOf(type);
        // The seconds left when the write goes out, behind any grant in flight.
        timer.queue.Push([](std::int64_t left) { return std::optional<std::int64_t>(left); },
                         [failure = timer.failure](bool ok, std::int64_t) {
                             if (!ok) Log::Error(failure);
                         });
    }
}

void ShopManager::HandleTimerDataLoaded(const FieldMap& userData) {
    for (BoosterType type : {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}) {
        Timer timer = TimerOf(type);
        // The grant list is loaded for each timer before its seconds are looked at, whether or not
        // any are stored.
        timer.queue.LoadGrants(userData);
        const auto stored = userData.find(timer.queue.Key());
        // A missing key and a value that cannot be read as an integer both come out empty and fall
        // through to writing 0.
        if (const auto seconds = stored == userData.end() ? std::nullopt : UserFieldQueue::StoredInt(stored->second)) {
            timer.seconds = *seconds;
            continue;
        }
        // Memory follows the record here: the seconds become 0 only after the write succeeds, and
        // a failure leaves them as they were.
        timer.queue.PushValue(0, [&seconds = timer.seconds, failure = timer.failure](bool ok, std::int64_t) {
            if (ok) {
                seconds = 0;
            } else {
                Log::Error(failure);
            }
        });
    }
}

void ShopManager::ResetData() {
    // "general/tlife" is TimeManager's; it resets on the same event.
    currentTimeLife = 0;
    // Unlike the load, the reset clears memory at once and does not wait for the writes; a failed
    // write is logged and the timers in memory stay at 0.
    currentTimeBigBomb = 0;
    currentTimeBomb = 0;
    currentTimeRocket = 0;
    for (BoosterType type : {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}) {
        Timer timer = TimerOf(type);
        timer.queue.PushValue(0, [failure = timer.failure](bool ok, std::int64_t) {
            if (!ok) Log::Error(failure);
        });
    }
}

} // namespace Ostrel::Shop
