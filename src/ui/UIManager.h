#pragma once
// UIManager: the screen manager of both scenes, its panels and counters.
// Only its static events are declared so far.

#include "platform/core/Routine.h"
#include "platform/event/Event.h"

#include <string>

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
    // The version gate: opens the update panel offering the store page `url`.
    using GameCheckUpgradePanel = Platform::Event<void(bool value, std::string url)>;
    static inline GameCheckUpgradePanel onCheckUpgradePanel;
    // The data-load overlay over cloud writes the player waits for.
    using GameControlDataLoadPanel = Platform::Event<void(bool isEnabled)>;
    static inline GameControlDataLoadPanel OnControlDataLoadPanel;
    // The lives counter shows this count.
    using GameLifeText = Platform::Event<void(int life)>;
    static inline GameLifeText onLifeText;
    // The lives countdown ("Full" when full) or, with isLife false, the
    // unlimited-life countdown.
    using GameTimeText = Platform::Event<void(std::string time, bool isLife, bool isFull)>;
    static inline GameTimeText onTimeText;
    // The moves-left label shows val.
    using GameMoveCountText = Platform::Event<void(int val)>;
    static inline GameMoveCountText onMoveCountText;
    // The level number in the success and fail panels' texts.
    using GameStatusLevelText = Platform::Event<void(int level)>;
    static inline GameStatusLevelText OnStatusLevelText;
    // Shows or hides the mascot and its hands.
    using GameSetDuckEnableded = Platform::Event<void(bool isEnableded)>;
    static inline GameSetDuckEnableded OnSetDuckEnableded;
    // Writes name into the debug label of cell (i, j).
    using GameSetDebug = Platform::Event<void(int i, int j, std::string name)>;
    static inline GameSetDebug onSetDebug;
    // ---- Events of the level service's panels ---------------------------------
    // The success panel; (false, true) also starts the next level at once.
    using GameSuccessPanel = Platform::Event<void(bool isEnableded, bool isFirstLevel)>;
    static inline GameSuccessPanel onSuccessPanel;
    using GameFailPanel = Platform::Event<void(bool isEnableded)>;
    static inline GameFailPanel onFailPanel;
    // No life left to play with: the more-lives panel.
    using GameSetMoreLivesPanel = Platform::Event<void(bool isEnabled)>;
    static inline GameSetMoreLivesPanel OnSetMoreLivesPanel;
    // The success panel's coin reward animation.
    using GameRewardCoinAnim = Platform::Event<void(int amount)>;
    static inline GameRewardCoinAnim OnRewardCoinAnim;
    // The difficulty label routine for difficulty class data; the raiser runs it.
    using GameShowLevelDifficulty = Platform::Event<Platform::Routine(int data)>;
    static inline GameShowLevelDifficulty OnShowLevelDifficulty;
    // The smart drop's debug labels: decision, difficulty and relief ("F2" texts).
    using GameSmartDebug = Platform::Event<void(std::string gdd, std::string ds, std::string ra)>;
    static inline GameSmartDebug OnSmartDebug;
};

} // namespace Ostrel::UserInterface
