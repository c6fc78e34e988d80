#pragma once
// TicketManager: the ticket event, whose steps open with keys won on levels.
// Only its static events are declared so far.

#include "platform/event/Event.h"

struct TicketManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The board's win from level 100: one more key, written to "ticket/tkey";
    // the count in memory rises once the write succeeds.
    using GameAddTicketKey = Ostrel::Platform::Event<void()>;
    static inline GameAddTicketKey OnAddTicketKey;
};
