#pragma once
// BorderEvents: the static events of Border, which derives from this struct (so
// Border::X and BorderEvents::X name one event).

#include "platform/event/Event.h"

struct BorderEvents {
    // ---- Events -------------------------------------------------------------
    // Raised by the board 1 s after the level starts; has no effect.
    using GameBorderClosePhysic = Ostrel::Platform::Event<void()>;
    static inline GameBorderClosePhysic OnBorderClosePhysic;
};
