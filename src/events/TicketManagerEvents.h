#pragma once
// TicketManagerEvents: the events of TicketManager, the ticket event, whose
// steps open with keys won on levels. The manager itself is not built yet;
// until it attaches, a raise finds no handler and does nothing.

#include "platform/event/Event.h"

struct TicketManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The board's win from level 100: one more key, written to "ticket/tkey";
    // the count in memory rises once the write succeeds.
    using GameAddTicketKey = Ostrel::Platform::Event<void()>;
    static inline GameAddTicketKey OnAddTicketKey;
    // The ticket panel opens: its steps and keys are brought up to date.
    using GameUpdateTicketEvent = Ostrel::Platform::Event<void()>;
    static inline GameUpdateTicketEvent OnUpdateTicketEvent;
};
