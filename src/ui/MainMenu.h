#pragma once
// MainMenu: the menu scene flow and the launch of levels. Only the static
// events other subsystems raise are declared so far.

#include "platform/event/Event.h"

namespace Ostrel::MainMenu {

class MainMenu {
public:
    // ---- Events -------------------------------------------------------------
    // Starts the next level at once, without the lives check (a new player's
    // first level, and the levels won while fewer than three are completed).
    using GamePlay = Platform::Event<void()>;
    static inline GamePlay OnPlay;
};

} // namespace Ostrel::MainMenu
