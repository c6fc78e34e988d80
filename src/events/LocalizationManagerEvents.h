#pragma once
// LocalizationManagerEvents: the static events of LocalizationManager, which derives from this struct (so
// LocalizationManager::X and LocalizationManagerEvents::X name one event).

#include "platform/event/Event.h"

#include <string>

struct LocalizationManagerEvents {
    // ---- Events -------------------------------------------------------------------
    // Queries: the localised text of a key of `tableName`. With no manager
    // listening the raiser gets the empty text.
    using GameGetTitleText = Ostrel::Platform::Event<std::string(std::string)>;
    static inline GameGetTitleText OnGetTitleText;
    using GameGetDescriptionText = Ostrel::Platform::Event<std::string(std::string)>;
    static inline GameGetDescriptionText OnGetDescriptionText;
};
