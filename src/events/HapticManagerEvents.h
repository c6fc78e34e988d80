#pragma once
// HapticManagerEvents: the static events of HapticManager, which derives from this struct (so
// HapticManager::X and HapticManagerEvents::X name one event).

#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::Haptic {

struct HapticManagerEvents {
    // ---- Events -------------------------------------------------------------
    using GameHaptic = Platform::Event<void(Enums::HapticTypes)>;
    // The only entry; raisers expect a HapticManager to be listening.
    static inline GameHaptic OnHaptic;
};

} // namespace Ostrel::Haptic
