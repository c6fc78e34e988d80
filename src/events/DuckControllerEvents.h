#pragma once
// DuckControllerEvents: the events of DuckController, the mascot beside the
// board, its hands and its poses. The manager itself is not built yet;
// raisers skip these while no handler is attached.

#include "platform/event/Event.h"

struct DuckControllerEvents {
    // ---- Events -------------------------------------------------------------
    // The mascot's tutorial display (its blue mask) on or off.
    using GameSetDuckTutorialdisplay = Ostrel::Platform::Event<void(bool value)>;
    static inline GameSetDuckTutorialdisplay OnSetDuckTutorialdisplay;
    // The mascot's hands shown or hidden with it.
    using GameSetDuckHands = Ostrel::Platform::Event<void(bool value)>;
    static inline GameSetDuckHands OnSetDuckHands;
    // The level is won: the mascot cheers.
    using GameDuckWinAnim = Ostrel::Platform::Event<void()>;
    static inline GameDuckWinAnim OnDuckWinAnim;
};
