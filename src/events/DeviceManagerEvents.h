#pragma once
// DeviceManagerEvents: the static events of DeviceManager, which derives from this struct (so
// DeviceManager::X and DeviceManagerEvents::X name one event).

#include "platform/event/Event.h"

#include <chrono>

struct DeviceManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The player's current offset from UTC (local minus UTC); zero when the
    // zone is unusable.
    using GameGetUtcOffset = Ostrel::Platform::Event<std::chrono::seconds()>;
    static inline GameGetUtcOffset OnGetUtcOffset;
};
