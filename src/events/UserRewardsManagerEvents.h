#pragma once
// UserRewardsManagerEvents: the events of UserRewardsManager, the login
// reward calendar.

#include "platform/event/Event.h"

struct UserRewardsManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Refreshes the day and weekly-bonus buttons (the day change first).
    using GameUpdateDayStates = Ostrel::Platform::Event<void()>;
    static inline GameUpdateDayStates OnGameUpdateDayStates;
};
