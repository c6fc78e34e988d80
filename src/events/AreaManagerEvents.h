#pragma once
// AreaManagerEvents: the events of AreaManager, the area the main menu shows
// and renovates with stars. AreaManager derives from this struct.

#include "platform/core/Routine.h"
#include "platform/event/Event.h"

struct AreaManagerEvents {
    // ---- Events -------------------------------------------------------------
    // A build button was pressed: try to build item index.
    using GameUpdateProgress = Ostrel::Platform::Event<void(int index)>;
    static inline GameUpdateProgress OnUpdateProgress;
    // The chest's last claimed reward landed: the routine of the next-chapter
    // step, which the raiser runs on itself.
    using GameOpenNextChapterButton = Ostrel::Platform::Event<Ostrel::Platform::Routine()>;
    static inline GameOpenNextChapterButton OnOpenNextChapterButton;
    // A flying star landed on the star counter: the badge is recomputed.
    using GameAreaNotification = Ostrel::Platform::Event<void()>;
    static inline GameAreaNotification OnAreaNotification;
    // The view opened or closed, or a build button is offered: every enabled
    // build button becomes pressable.
    using GameAreaStarButtonActiveted = Ostrel::Platform::Event<void()>;
    static inline GameAreaStarButtonActiveted OnAreaStarButtonActiveted;
};
