#pragma once
// UIManagerEvents: the static events of UIManager, which derives from this struct (so
// UIManager::X and UIManagerEvents::X name one event).

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Label;
class RectTransform;
class Sprite;
}

namespace Ostrel::UserInterface {

struct UIManagerEvents {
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
    // Shows (true) or hides the cover that keeps the panels' buttons from
    // being used while the board resolves a move.
    using GameMaskPanel = Platform::Event<void(bool val)>;
    static inline GameMaskPanel onMaskPanel;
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
    // The pre-level panel: opened for the next level (isTest false: the
    // coming-soon panel when no level is left) or for a chosen one (isTest
    // true), or closed.
    using GameSetLevelPanel = Platform::Event<void(bool isEnableded, bool isTest)>;
    static inline GameSetLevelPanel OnSetLevelPanel;
    // The success panel's coin reward animation.
    using GameRewardCoinAnim = Platform::Event<void(int amount)>;
    static inline GameRewardCoinAnim OnRewardCoinAnim;
    // The difficulty label routine for difficulty class data; the raiser runs it.
    using GameShowLevelDifficulty = Platform::Event<Platform::Routine(int data)>;
    static inline GameShowLevelDifficulty OnShowLevelDifficulty;
    // The smart drop's debug labels: decision, difficulty and relief ("F2" texts).
    using GameSmartDebug = Platform::Event<void(std::string gdd, std::string ds, std::string ra)>;
    static inline GameSmartDebug OnSmartDebug;
    // ---- Events of the board, the jokers and the menu's popups -----------------
    // The interface canvas's sorting layer and order (the jokers' dark panel).
    using GameSetCanvasOrder = Platform::Event<void(std::string name, int order)>;
    static inline GameSetCanvasOrder OnSetCanvasOrder;
    // The win banner, shown when the board finds the level won.
    using GameSetWinPanel = Platform::Event<void(bool isEnableded)>;
    static inline GameSetWinPanel OnSetWinPanel;
    // The out-of-moves offer of 5 extra moves for coins.
    using GameContniuePanel = Platform::Event<void(bool isEnableded)>;
    static inline GameContniuePanel OnContniuePanel;
    // The level's goals at its beginning: one picture and one count label per
    // goal, in goal order.
    using GameLevelBeginningInfo = Platform::Event<void(const std::vector<std::shared_ptr<Platform::Sprite>>& sprites,
                                                        const std::vector<Platform::Ref<Platform::Label>>& texts)>;
    static inline GameLevelBeginningInfo onLevelBeginningInfo;
    // The shop page, opened when coins are short.
    using GameSetShopMenu = Platform::Event<void(bool isEnableded)>;
    static inline GameSetShopMenu OnSetShopMenu;
    // The login calendar's next-day text and weekly bar fill.
    using GameRefreshDailyRewardStatus = Platform::Event<void(std::string time, float slide)>;
    static inline GameRefreshDailyRewardStatus OnRefreshDailyRewardStatus;
    // The ticket event's countdown labels.
    using GameRefreshTicketEventDate = Platform::Event<void(std::string date)>;
    static inline GameRefreshTicketEventDate OnRefreshTicketEventDate;
    // The reward track's countdown label.
    using GameRefreshStableEventDate = Platform::Event<void(std::string date)>;
    static inline GameRefreshStableEventDate OnRefreshStableEventDate;
    // Scrolls the ticket list to button index after delay seconds.
    using GameTicketInfo =
        Platform::Event<void(int index, std::vector<Platform::Ref<Platform::RectTransform>> buttons, float delay)>;
    static inline GameTicketInfo OnFocusTicket;
    // The more-item popup: a booster or joker whose stock is 0, for price coins.
    using GameSetMoreItemPanel = Platform::Event<void(std::string name, std::string info,
                                                      std::shared_ptr<Platform::Sprite> sprite, Enums::Items items,
                                                      int price)>;
    static inline GameSetMoreItemPanel OnSetMoreItemPanel;
    // The more-item popup closes once its purchase is paid.
    using GameSetMoreItemPanelClosed = Platform::Event<void()>;
    static inline GameSetMoreItemPanelClosed OnSetMoreItemPanelClosed;
    using GameToggleGoldTicketPurchaseButton = Platform::Event<void(bool isEnabled)>;
    static inline GameToggleGoldTicketPurchaseButton OnToggleGoldTicketPurchaseButton;
    // The seven menu tab buttons' interactable flag (the tutorial).
    using GameSetMainButtons = Platform::Event<void(bool value)>;
    static inline GameSetMainButtons OnSetMainButtons;
    // The routine that opens the area coming-soon panel; the raiser runs it.
    using GameOpenAreaComingSoonPanel = Platform::Event<Platform::Routine(bool value)>;
    static inline GameOpenAreaComingSoonPanel OnOpenAreaComingSoonPanel;
    // The in-game settings button's interactable flag (the tutorial).
    using GametSettingsButtonInteractable = Platform::Event<void(bool interactable)>;
    static inline GametSettingsButtonInteractable OnSettingsButtonInteractable;
};

} // namespace Ostrel::UserInterface
