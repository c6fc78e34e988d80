#pragma once
// GameManagerEvents: the static events of GameManager, which derives from this struct (so
// GameManager::X and GameManagerEvents::X name one event).

#include "platform/cloud/FieldValue.h"
#include "platform/event/Event.h"

#include <string>

namespace Ostrel::GameManager {

struct GameManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The activity evaluation, at the end of start-up: open the main menu.
    using GameStartMenu = Platform::Event<void()>;
    static inline GameStartMenu OnStartMenu;
    // The data layer, once the user record and activity ranges are read.
    using GameSetManagers = Platform::Event<void()>;
    static inline GameSetManagers OnSetManagers;
    // The server-time service after a successful request; handled by the
    // activity evaluation, not here.
    using GameActivetedManagerItems = Platform::Event<void()>;
    static inline GameActivetedManagerItems OnActivetedManagerItems;
    // First step of the administrator reset: owners of timed items and events
    // reset and write their own keys.
    using GameResetData = Platform::Event<void()>;
    static inline GameResetData OnResetData;
    // The interface, when the curtain opens towards the menu (true) and when
    // the main menu is hidden (false). Nothing needs it yet.
    using GameSetLevelTreeMap = Platform::Event<void(bool value)>;
    static inline GameSetLevelTreeMap OnSetLevelTreeMap;
    // Raised for each field the administrator reset wrote successfully, so
    // the manager that owns it takes the written value and its next write
    // cannot put the old one back.
    using GameResetValue =
        Platform::Event<void(const std::string& groupName, const std::string& fieldName,
                             const Platform::FieldValue& value)>;
    static inline GameResetValue OnResetValue;
};

} // namespace Ostrel::GameManager
