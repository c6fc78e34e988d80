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
    // The wheel panel closes: the rim lights stop.
    using GameClosedSpinLights = Ostrel::Platform::Event<void()>;
    static inline GameClosedSpinLights OnClosedSpinLights;
    // The shared reward panel closes: the wheel's reward animation ends.
    using GameEndSpinRewardAnimation = Ostrel::Platform::Event<void()>;
    static inline GameEndSpinRewardAnimation OnEndSpinRewardAnimation;
    // Query: true when a turn is available now.
    using GameCanSpinAgainAndTimeLeft = Ostrel::Platform::Event<bool()>;
    static inline GameCanSpinAgainAndTimeLeft OnCanSpinAgainAndTimeLeft;
};
