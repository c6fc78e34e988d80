#pragma once
// DailySpinEvents: the events of DailySpin, the daily prize wheel. The
// manager itself is not built yet; until it attaches, a raise finds no
// handler and does nothing.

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
    // The ticket event's gold pass, as stored (at start, bought, reset).
    using GameSpinTicketActiveted = Ostrel::Platform::Event<void(bool isActivated)>;
    static inline GameSpinTicketActiveted OnSpinTicketActiveted;
};
