#pragma once
// MainMenuEvents: the static events of MainMenu, which derives from this struct (so
// MainMenu::X and MainMenuEvents::X name one event).

#include "platform/event/Event.h"

namespace Ostrel::MainMenu {

struct MainMenuEvents {
    // ---- Events -------------------------------------------------------------
    // Starts the next level at once, without the lives check (a new player's
    // first level, and the levels won while fewer than three are completed).
    using GamePlay = Platform::Event<void()>;
    static inline GamePlay OnPlay;
    // Opens the pre-level panel of the next level (the area screen, when the
    // player lacks the stars for a renovation item).
    using GameMainStartGame = Platform::Event<void()>;
    static inline GameMainStartGame OnMainStartGame;
    // A level step of the level tree map was tapped: its 0-based level index.
    using GameLevelTreeStartGame = Platform::Event<void(int lvl)>;
    static inline GameLevelTreeStartGame OnLevelTreeStartGame;
    // The player switched to another menu page: the pre-level panel closes.
    using GameExitPlayMenu = Platform::Event<void()>;
    static inline GameExitPlayMenu onExitPlayMenu;
    // The running level is left for the menu scene.
    using GameGoMainMenu = Platform::Event<void()>;
    static inline GameGoMainMenu OnGoMainMenu;
};

} // namespace Ostrel::MainMenu
