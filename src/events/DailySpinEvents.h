#pragma once
// DailySpinEvents: the events of DailySpin, the daily prize wheel; with no
// wheel in the scene a raise finds no handler and does nothing.

#include "platform/event/Event.h"

#include <chrono>

struct DailySpinEvents {
    // ---- Events -------------------------------------------------------------
    // Checks whether the wheel may turn now and starts its countdown; the rim
    // lights only when asked.
    using GameCheckSpinAvailability = Ostrel::Platform::Event<void(bool isOpenLight)>;
    static inline GameCheckSpinAvailability OnCheckSpinAvailability;
    // The one-second tick with the server clock: the countdown advances.
    using GameUpdateSpinTime = Ostrel::Platform::Event<void(std::chrono::sys_seconds serverTime)>;
    static inline GameUpdateSpinTime OnUpdateSpinTime;
    // The shared reward panel was closed (by the wheel's or the weekly
    // track's player): the wheel hides it for both.
    using GameEndSpinRewardAnimation = Ostrel::Platform::Event<void()>;
    static inline GameEndSpinRewardAnimation OnEndSpinRewardAnimation;
    // The ticket event's gold pass is on (or off).
    using GameSpinTicketActiveted = Ostrel::Platform::Event<void(bool value)>;
    static inline GameSpinTicketActiveted OnSpinTicketActiveted;
    // The wheel panel was closed: the rim lights stop.
    using GameClosedSpinLights = Ostrel::Platform::Event<void()>;
    static inline GameClosedSpinLights OnClosedSpinLights;
    // Whether a turn is available now (false with no wheel).
    using GameCanSpinAgainAndTimeLeft = Ostrel::Platform::Event<bool()>;
    static inline GameCanSpinAgainAndTimeLeft OnCanSpinAgainAndTimeLeft;
};
