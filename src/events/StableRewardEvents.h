#pragma once
// StableRewardEvents: the events of StableReward, the weekly reward track of
// the main menu.

#include "platform/event/Event.h"

#include <chrono>

struct StableRewardEvents {
    // ---- Events -------------------------------------------------------------
    // The one-second tick: the track's countdown drops by one second.
    using GameUpdateStableEventTime = Ostrel::Platform::Event<void()>;
    static inline GameUpdateStableEventTime OnUpdateStableEventTime;
    // The activity record's shift after a server-time fetch, with the player's
    // last counted level start (Unix 0 when none): has a new week begun?
    using GameResetStableEvent = Ostrel::Platform::Event<void(std::chrono::sys_seconds dateTime)>;
    static inline GameResetStableEvent OnResetStableEvent;
    // The board's win from level 25: the oranges collected on the level join
    // the track's earned progress in memory, shown and written on delivery.
    using GameSetStableRewardProgress = Ostrel::Platform::Event<void(int amount)>;
    static inline GameSetStableRewardProgress OnSetStableRewardProgress;
    // The delivery queue's orange card has landed on the track's icon: the
    // track shows its progress and releases the queue
    // (ItemDeliveryManager.OnStayDelivery(false)) when done.
    using GameStableRewardDisplayAnim = Ostrel::Platform::Event<void()>;
    static inline GameStableRewardDisplayAnim OnStableRewardDisplayAnim;
    // The track's reward panel was closed: the claimed items fly on and the
    // track goes on (a further claim, or the queue's release).
    using GameStableAnimateToTarget = Ostrel::Platform::Event<void()>;
    static inline GameStableAnimateToTarget OnStableAnimateToTarget;
};
