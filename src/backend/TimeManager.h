#pragma once
// TimeManager: server time, the one-second tick and the player's lives.
// Only its static events are declared so far.

#include "platform/event/Event.h"

class TimeManager {
public:
    // ---- Events -------------------------------------------------------------
    // The gold ticket (8) and the administrator reset (5) set the life cap.
    using GameUpdateMaxLife = Ostrel::Platform::Event<void(int newValue)>;
    static inline GameUpdateMaxLife OnUpdateMaxLife;
};
