#pragma once
// UIManager: the screen manager of both scenes, its panels and counters.
// Only its static events are declared so far.

#include "platform/event/Event.h"

namespace Ostrel::UserInterface {

class UIManager {
public:
    // ---- Events -------------------------------------------------------------
    // The scene curtain: shown or closed, towards the menu or the game.
    using GameSceneLoadPanel = Platform::Event<void(bool isEnabled, bool isMainMenu)>;
    static inline GameSceneLoadPanel OnSceneLoadPanel;
    // Shows or hides the menu side of the interface.
    using GameMainMenu = Platform::Event<void(bool isEnableded)>;
    static inline GameMainMenu onMainMenu;
    // Shows or hides the game side of the interface.
    using GameGameMenu = Platform::Event<void(bool isEnableded)>;
    static inline GameGameMenu onGameMenu;
    // The coin labels show this balance.
    using GameCoinText = Platform::Event<void(int coin)>;
    static inline GameCoinText OnCoinText;
    // The star label shows this balance.
    using GameStarText = Platform::Event<void(int star)>;
    static inline GameStarText OnStarText;
};

} // namespace Ostrel::UserInterface
