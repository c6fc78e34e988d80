#pragma once
// TicketManagerEvents: the events of TicketManager, the ticket event, whose
// steps open with keys won on levels.

#include "platform/event/Event.h"

#include <functional>
#include <string>

struct TicketManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The board's win from level 100: one more key, written to "ticket/tkey";
    // the count in memory rises once the write succeeds.
    using GameAddTicketKey = Ostrel::Platform::Event<void()>;
    static inline GameAddTicketKey OnAddTicketKey;
    // The ticket panel opens: unlock what the keys pay for, count them into
    // the steps and refresh the countdown.
    using GameUpdateTicketEvent = Ostrel::Platform::Event<void()>;
    static inline GameUpdateTicketEvent OnUpdateTicketEvent;
    // A confirmed store purchase of the gold pass ("goldpass"), delivered
    // under its transaction id: "ticket/ga" = 1 is written, and `done(true)`
    // once it is stored (at once when the pass is active already).
    using GameActivateGoldPass = Ostrel::Platform::Event<void(std::string transactionId, std::function<void(bool ok)> done)>;
    static inline GameActivateGoldPass OnActivateGoldPass;
};
