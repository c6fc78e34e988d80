#pragma once
// UIManager: the screen manager of both scenes. It owns every panel, page,
// popup and counter of the interface, the menu side (mainMenuHolder) and the
// game side (gameMenu); nobody holds a reference to it. The rest of the game
// changes what the player sees only by raising its static events; the
// panels' buttons call its public operations (bound in the scenes).
//
// One enabled instance serves the whole run: it lives under the interface
// canvas kept across scene loads, because a scene change's curtain must
// still be there to be lifted after the load, and its counters (continues
// bought, onboarding steps shown) last for the run.
//
// Sources by panel family: UIManager.cpp (set-up, events, side switch,
// counters and labels, shared animations, developer overlays),
// UIManager.Curtain.cpp (scene curtain, busy mask, data-load overlay),
// UIManager.EndPanels.cpp (win banner, success, continue offer, fail, quit,
// in-game settings, more-lives panel), UIManager.MenuPanels.cpp (what the
// launch of a level needs of the pre-level panel and the shop),
// UIManager.Shop.cpp (the shop's entries, the large shop, the more-item
// offer), UIManager.Pages.cpp (the side pages and the event popups),
// UIManager.Onboarding.cpp (the main menu's onboarding and icon gates).

#include "events/UIManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "shared/Enums.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Animator;
class Button;
class Canvas;
class Image;
class Label;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Slider;
class Sprite;
class VerticalLayoutGroup;
} // namespace Ostrel::Platform

namespace Ostrel::UserInterface {

class UIManager : public Platform::Component, public UIManagerEvents {
public:
    // ---- Set in the scene: canvases and the main page --------------------------
    Platform::Ref<Platform::Canvas> canvas;     // sorting layer "Dot", order by side
    Platform::Ref<Platform::Canvas> gameCanvas; // shown with the game side and scene changes
    Platform::Ref<Platform::RectTransform> menuDownHolder; // the main page
    Platform::Ref<Platform::RectTransform> playRect;
    Platform::Ref<Platform::RectTransform> areaRect;
    Platform::Ref<Platform::RectTransform> menuTopHolder;
    Platform::Ref<Platform::GameObject> mainMenuHolder; // the whole menu side
    Platform::Ref<Platform::Label> levelText;           // with a localised-string binding
    Platform::Ref<Platform::Label> LevelDifficultyText;
    Platform::Ref<Platform::Image> mainShadow; // dimming layer behind menu popups, with a Button
    Platform::Ref<Platform::Label> playText;   // with a Shadow

    // ---- Set in the scene: main-page panels and menu pages ------------------------
    Platform::Ref<Platform::GameObject> levelPanel; // the pre-level panel
    Platform::Ref<Platform::GameObject> comingSoonLevelPanel;
    Platform::Ref<Platform::GameObject> areaComingSoonPanel;
    Platform::Ref<Platform::Label> levelPanelLevelText;
    Platform::Ref<Platform::RectTransform> leaderBoardPanel;
    Platform::Ref<Platform::RectTransform> teamsPanel;
    Platform::Ref<Platform::RectTransform> mainSettings;
    Platform::Ref<Platform::GameObject> shopMenu; // with a RectTransform and an Image
    Platform::Ref<Platform::RectTransform> shopMenuButtomIMG;
    Platform::Ref<Platform::GameObject> shopMenuExitButton;
    Platform::Ref<Platform::RectTransform> largeShopMenu;
    Platform::Ref<Platform::GameObject> shopMenu25k;
    Platform::Ref<Platform::GameObject> shopMenu50k;

    // ---- Set in the scene: game side and joker bar ------------------------------------
    Platform::Ref<Platform::RectTransform> gameMenu;    // the whole game side
    Platform::Ref<Platform::RectTransform> gameTapPanel; // the bottom bar
    Platform::Ref<Platform::GameObject> SettingsHolder;
    Platform::Ref<Platform::Label> moveCountText;
    Platform::Ref<Platform::RectTransform> levelBeginningPanel; // child 1 holds the goal rows
    Platform::Ref<Platform::RectTransform> missisonPanel;       // the level's goal panel
    Platform::Ref<Platform::RectTransform> gameShadow;          // dimming layer behind game popups
    Platform::Ref<Platform::RectTransform> switchScreen;
    Platform::Ref<Platform::RectTransform> jokerHolder;
    Platform::Ref<Platform::RectTransform> jokerBG;
    Platform::Ref<Platform::RectTransform> jokerSelectedRect; // five entries of four children
    Platform::Ref<Platform::RectTransform> jokerSelectedBGTap;

    // ---- Set in the scene: end-of-level panels --------------------------------------------
    Platform::Ref<Platform::RectTransform> winPanel;
    Platform::Ref<Platform::RectTransform> winPanelLogo;
    Platform::Ref<Platform::RectTransform> tapToContinuePanel;
    Platform::Ref<Platform::Animator> winAnimator;
    Platform::Ref<Platform::RectTransform> collactableHolder;
    Platform::Ref<Platform::GameObject> successPanel;
    Platform::Ref<Platform::RectTransform> successButton;
    Platform::Ref<Platform::RectTransform> successStarAnim; // child 0 spins
    Platform::Ref<Platform::RectTransform> successStar;
    Platform::Ref<Platform::ParticleSystem> successHitVFX;
    Platform::Ref<Platform::Label> gameSuccessLevelText; // with a localised-string binding
    Platform::Ref<Platform::Label> gameSuccessButtonText;
    Platform::Ref<Platform::Label> rewardNameText;
    Platform::Ref<Platform::RectTransform> rewardCoinRect;
    Platform::Ref<Platform::Label> rewardCoinText;
    Platform::Ref<Platform::GameObject> contiuePanel;
    Platform::Ref<Platform::Label> countiueNameText;
    Platform::Ref<Platform::Label> countiuePriceText;
    Platform::Ref<Platform::Image> outOfMovesPanel;
    Platform::Ref<Platform::GameObject> failPanel;
    Platform::Ref<Platform::Label> gameFailLevelText; // with a localised-string binding
    Platform::Ref<Platform::RectTransform> gameQuitPanel;
    Platform::Ref<Platform::RectTransform> gameQuitPanelInfoStep1;
    Platform::Ref<Platform::RectTransform> gameQuitPanelInfoStep2;
    Platform::Ref<Platform::Label> gameQuitPanelNameText;

    // ---- Set in the scene: in-game settings fly-out ------------------------------------------
    Platform::Ref<Platform::Button> settings;
    Platform::Ref<Platform::Button> settingsOnOff;
    Platform::Ref<Platform::RectTransform> settingsRect;
    Platform::Ref<Platform::RectTransform> soundRect;
    Platform::Ref<Platform::RectTransform> musicRect;
    Platform::Ref<Platform::RectTransform> restartRect;

    // ---- Set in the scene: counters and the coin holder of game popups -------------------------
    Platform::Ref<Platform::Label> lifeText;
    Platform::Ref<Platform::Label> timeText;
    Platform::Ref<Platform::Label> fullText;
    Platform::Ref<Platform::Image> infinityIMG; // the unlimited-life sign
    Platform::Ref<Platform::Button> lifePlusButton;
    Platform::Ref<Platform::Label> coinText;
    Platform::Ref<Platform::Label> gamePanelCoinText;
    Platform::Ref<Platform::Label> shopCoinText;
    Platform::Ref<Platform::Label> largeShopCoinText;
    Platform::Ref<Platform::Label> starText;
    Platform::Ref<Platform::GameObject> gameCoinHolder; // with a RectTransform
    Platform::Ref<Platform::RectTransform> gameCoinIMG;
    Platform::Ref<Platform::RectTransform> gameCoinTextHolder;

    // ---- Set in the scene: more-lives and more-item popups ----------------------------------------
    Platform::Ref<Platform::GameObject> moreLivesPanel; // with a RectTransform
    Platform::Ref<Platform::Label> moreLivesNameText;
    Platform::Ref<Platform::Label> lifesRefillTime;
    Platform::Ref<Platform::GameObject> moreItemPanel;
    Platform::Ref<Platform::Label> moreItemNameText;
    Platform::Ref<Platform::Label> moreItemInfoText;
    Platform::Ref<Platform::Label> moreItemPriceText;
    Platform::Ref<Platform::Image> moreItemInfoImg;

    // ---- Set in the scene: menu tab buttons (locked and unlocked together) ---------------------------
    Platform::Ref<Platform::Button> shopButtons;
    Platform::Ref<Platform::Button> leaderBoardButtons;
    Platform::Ref<Platform::Button> mainButtons;
    Platform::Ref<Platform::Button> teamButtons;
    Platform::Ref<Platform::Button> settingsButton;
    Platform::Ref<Platform::Button> playButton;
    Platform::Ref<Platform::Button> areaButton;

    // ---- Set in the scene: event panels and icons --------------------------------------------------
    Platform::Ref<Platform::GameObject> dailyRewardPanel;
    Platform::Ref<Platform::RectTransform> spinPanel;
    Platform::Ref<Platform::Label> nextDayText;
    Platform::Ref<Platform::Image> weklySlider; // filled
    Platform::Ref<Platform::GameObject> ticketPanel;
    Platform::Ref<Platform::Label> nextTicketDate;
    Platform::Ref<Platform::Label> TicketIconDate;
    Platform::Ref<Platform::Label> buyTicketPanelName;
    Platform::Ref<Platform::Label> buyTicketPanelDate;
    Platform::Ref<Platform::Label> stableRewardDate;
    Platform::Ref<Platform::ScrollRect> ticketScrollRect;
    Platform::Ref<Platform::RectTransform> contentPanel; // with a VerticalLayoutGroup
    Platform::Ref<Platform::Button> buyGoldTicketButton;
    Platform::Ref<Platform::RectTransform> BuyTicketPanel;
    Platform::Ref<Platform::VerticalLayoutGroup> eventLeftSide; // the two columns of event icons
    Platform::Ref<Platform::VerticalLayoutGroup> eventRightSide;
    Platform::Ref<Platform::Image> ticketBG;
    Platform::Ref<Platform::Image> spinBG;
    Platform::Ref<Platform::Button> ticketButton;
    Platform::Ref<Platform::Button> spinButton;
    Platform::Ref<Platform::Button> spinClosedButton;
    Platform::Ref<Platform::GameObject> ticketLock;
    Platform::Ref<Platform::GameObject> ticketDate;
    Platform::Ref<Platform::GameObject> spinIconTextHolder;
    Platform::Ref<Platform::GameObject> spinLock;
    Platform::Ref<Platform::GameObject> spinDate;
    Platform::Ref<Platform::GameObject> spinNotification;
    Platform::Ref<Platform::GameObject> stableIcon;
    Platform::Ref<Platform::GameObject> stabeLock;
    Platform::Ref<Platform::GameObject> stableDate;

    // ---- Set in the scene: other popups -------------------------------------------------------------
    Platform::Ref<Platform::GameObject> updatePanel;
    Platform::Ref<Platform::Button> updateButton;
    Platform::Ref<Platform::GameObject> pushNotifacationPanel;
    Platform::Ref<Platform::GameObject> clearDataPanel;
    Platform::Ref<Platform::Label> clearDataNameText;
    Platform::Ref<Platform::RectTransform> levelTreePanel;
    // The menu's painted backdrop: it gives way to the level tree's drum,
    // which is drawn in the world under the interface.
    std::vector<Platform::Ref<Platform::GameObject>> mainBackgrounds;

    // ---- Set in the scene: overlays and the mascot ---------------------------------------------------
    Platform::Ref<Platform::RectTransform> sceneLoadPanel; // the scene curtain
    Platform::Ref<Platform::Image> sceneLoadingIMG;
    Platform::Ref<Platform::Image> sceneLoadingBG;
    Platform::Ref<Platform::Image> sceneLoadingIcon;
    Platform::Ref<Platform::Image> sceneLoadingIconShadow;
    Platform::Ref<Platform::Label> sceneLoadingText; // the curtain's caption; fades with its pictures
    Platform::Ref<Platform::GameObject> maskPanel;     // the busy mask
    Platform::Ref<Platform::GameObject> dataLoadPanel; // the data-load overlay
    Platform::Ref<Platform::GameObject> loadIMG;       // its spinner
    Platform::Ref<Platform::GameObject> duck;          // the mascot on the game side
    Platform::Ref<Platform::Image> duckIcon;

    // ---- Set in the scene: developer overlays (shown only with developerOverlays) ----------------------
    Platform::Ref<Platform::RectTransform> debugPanel;
    Platform::Ref<Platform::Label> debugText; // template of the grid's labels
    Platform::Ref<Platform::Label> gameDifficultyDecisionText;
    Platform::Ref<Platform::Label> difficultyScoreText;
    Platform::Ref<Platform::Label> reliefAmountText;
    Platform::Ref<Platform::Label> gddText;
    Platform::Ref<Platform::GameObject> gameDebugPanel;
    Platform::Ref<Platform::Slider> gameDecisionSlider;

    // ---- State -------------------------------------------------------------------------
    // The developer overlays (grid, smart-drop figures, slider) run only when
    // set, in a build of any kind (the game's `--dev`); a player sees none.
    bool developerOverlays = false;
    float screenWidth = 0.0f; // the page width W
    float screenHeight = 0.0f;
    bool isFirstOpen = true;
    bool _isSetMask = true;
    int _buyExtraMoveCount = 0;
    bool isBuyExtraLife = false;
    int quitPanelStep = 0;
    bool _isAreaTutorial = false;
    bool _isEventTutorial = false;
    bool _isNotifacation = false;
    bool _isBoosterItems = false;
    bool _isItemPanel = false;
    // The developer grid: 9 columns by 17 rows, labels only in rows 0 to 8.
    static constexpr int kDebugColumns = 9;
    static constexpr int kDebugRows = 17;
    static constexpr int kDebugLabelRows = 9;
    std::array<std::array<Platform::Ref<Platform::Label>, kDebugRows>, kDebugColumns> debugs;

    // Prices of the game side's purchases.
    static constexpr int kExtraMoves = 5;
    static constexpr int kExtraMoveBasePrice = 900;
    static constexpr int kExtraMovePriceStep = 1000;
    static constexpr int kLifePrice = 900;
    // Over the game side the shop's screens stand above the end-of-level
    // panels (500 and 501): the out-of-moves offer sends the player there.
    static constexpr int kShopOverGameOrder = 600;

    // ---- Button operations ------------------------------------------------------------
    void SetGameDebugPanel();
    void ClosedGameDebugPanel();
    void UpdateFloatValue(float value);
    void WinPanelSpeedUp();
    void SetContinuePanel(bool isEnabled);
    void BuyExtraMove();
    void BuyExtraLife();
    void CloseMoreLivesPanel();
    void OpenGameQuitMenu();
    void ClosedGameQuitPanel();
    void OpenSettings();
    void ClosedSettings();
    // The shop over either side, from the coin holder or a short purchase.
    void SetShopActiveted(bool value);
    // Back to the main page; a button's call also closes the pre-level panel.
    void SelectMain(bool isButtonCall);
    // The shop page in its row of pages (also when coins are short).
    void SetShopMenu(bool value);
    // The level tree map: its panel over the hidden main page, the drum
    // aligned to the player's progress at each opening.
    void SetSettingsLevelTreeMenu(bool isActiveted);

    // ---- Button operations of the menu pages and popups (UIManager.Pages.cpp) ------------
    // The side pages slide in; each closes the menu's popups first.
    void SelectLeaderBoard();
    void SelectTeams();
    // With false nothing happens.
    void SetMainSettings(bool isEnabled);
    // The prize-wheel panel (child 0 its backdrop, children 1 to 4 its
    // body, the later ones its extras).
    void CheckDailyRewardPanel(bool value);
    // The ticket panel; closing it flies what is still queued to its counters.
    void CheckTicketPanel(bool value);
    void OpenBuyTicketPanel(bool isEnableded);
    // The shared reward panel's close: the wheel's and the track's rewards go on.
    void ClosedMainRewardPanel();
    void SetClearDataPanel(bool isEnabled);
    // The notification prompt's close (UIManager.Onboarding.cpp).
    void ClosePushNotifacation();

    // ---- Button operations of the shop (UIManager.Shop.cpp) ---------------------------
    // The large shop over the pages; closing it brings the main page back.
    void SetLargeShopMenu(bool isActivated);
    // A shop opened over a more-item offer on the game side gives the
    // mascot back when it closes.
    void ClosedShopButtonWithDuck();
    void CloseMoreItemPanel();
    // Where a scroll list stands (1 = top) to bring entry `index` of `count`
    // into view: entries `entryHeight` tall, `spacing` apart, inside `top`
    // and `bottom` padding, in a view `viewHeight` tall. None for an index
    // outside the list; the top for a list that fits its view.
    static std::optional<float> FocusPosition(int index, int count, float entryHeight, float spacing, float top,
                                              float bottom, float viewHeight);

    // ---- Queries -------------------------------------------------------------------------
    // Whether the menu side shows: mainMenuHolder active in the hierarchy.
    bool IsMenuSide() const;
    // The price of the next 5 extra moves.
    int ExtraMovePrice() const { return kExtraMoveBasePrice + kExtraMovePriceStep * _buyExtraMoveCount; }
    // Open brackets of the data-load overlay.
    int DataLoadDepth() const { return _dataLoadDepth; }
    // The canvas order last set.
    int CanvasOrder() const;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // A shop screen (its own canvas) sorts above the game side's panels while
    // `overGame`, and with the menu's popups otherwise.
    static void SortShopScreen(Platform::GameObject* screen, bool overGame);
    // ---- Set-up and screen layout (UIManager.cpp) ---------------------------------------------
    void ArrangePanels();
    void ApplyWideScreenLayout();
    void CreateDebugGrid();
    void ArrangeEventColumns();
    // The menu pages at their main-page places, at once or over duration.
    void PlacePages(float duration);

    // ---- Handlers (UIManager.cpp unless noted) ------------------------------------------------
    void SetCanvasOrder(std::string layerName, int order);
    void SetMainMenuPanel(bool value);
    void SetGamePanel(bool value);
    void SetJokerShow(bool value);
    void SetMainButtons(bool value);
    void SettSettingsButtonInteractable(bool value);
    void SetDuckEnableded(bool value);
    void SetLifeText(int life);
    void SetTimeText(std::string time, bool isLife, bool isFull);
    void SetCoinText(int coin);
    void SetStarText(int star);
    void SetMoveCountText(int val);
    void SetLevelText();
    Platform::Routine ShowLevelDifficulty(int dataDifficulty);
    void SetLevelBeginningInfo(const std::vector<std::shared_ptr<Platform::Sprite>>& sprites,
                               const std::vector<Platform::Ref<Platform::Label>>& texts);
    void SetDebug(int i, int j, std::string name);
    void SmartDebug(std::string gdd, std::string ds, std::string ra);
    // Curtain, mask and overlay (UIManager.Curtain.cpp).
    void SetSceneLoadPanel(bool isEnabled, bool isMainMenu);
    void SetMaskPanel(bool value);
    void ControlDataLoadPanel(bool value);
    Platform::Routine DataLoadCheck();
    // End-of-level panels (UIManager.EndPanels.cpp).
    void SetWinPanel(bool value);
    void SetSuccsessPanel(bool value, bool isFirstLevels);
    void SetFailPanel(bool value);
    void StatusLevelText(int level);
    void SetRewardCoinAnim(int amount);
    void SetMoreLivesPanel(bool value);
    void CloseMoreLivesAfterPurchase();
    void OpenFailPanelBehind();
    Platform::Routine TapToContinue();
    Platform::Routine SuccessStar();
    // Menu popups a level launch needs (UIManager.MenuPanels.cpp).
    void SetLevelPanel(bool value, bool isTest);
    void CheckUpdatePanel(bool value, std::string url);
    void RefreshDailyRewardStatus(std::string time, float slide);
    void RefreshTicketEventDate(std::string date);
    void RefreshStableEventDate(std::string date);
    void FocusOnButton(int index, std::vector<Platform::Ref<Platform::RectTransform>> buttons, float delay);
    void HandleMoreItemPanel(std::string name, std::string info, std::shared_ptr<Platform::Sprite> sprite,
                             Enums::Items items, int price);
    void ToggleGoldTicketPurchaseButton(bool isEnabled);
    Platform::Routine OpenAreaComingSoonPanel(bool value);
    Platform::Routine LevelPanelRoutine(bool value, bool isTest);
    void ClosedAllMainPopUpMenu();
    // Shop's screens (UIManager.Shop.cpp): the entries of `holder` slide in
    // to their column one after another; `running` is that list's last slide.
    Platform::Routine ShopEntriesSlideIn(Platform::Ref<Platform::RectTransform> holder);
    void StartEntriesSlideIn(Platform::RoutineHandle& running, Platform::RectTransform* holder);
    void FocusList(Platform::ScrollRect* view, const Platform::RectTransform* list, int index);
    // After a shop closes: the game side's shade and coin holder as the
    // end-of-level panels under it need them.
    void ShowShadeAndCoinsBehindShop();
    // Only when the mascot's tutorial listens.
    static void RaiseDuckTutorialDisplay(bool value);
    // The pages to these anchored x, in multiples of W; a NaN leaves the shop.
    // With elasticSelected the page coming to 0 lands with the out-elastic ease.
    void SlidePages(float shop, float leaderBoard, float main, float teams, float settingsPage, bool elasticSelected);

    // Main-menu onboarding (UIManager.Onboarding.cpp), run from the level
    // label with the next level's number N.
    Platform::Routine SetAreaTutorial(int level);
    Platform::Routine SetEventTutorial(Enums::TutorialType type);
    Platform::Routine SetNotifacation(int level);
    // Unlocks the event icons due at N; it never locks them.
    void SetDisplayEvents(int level);
    // The update panel's button: the address opens in the browser, https only.
    static void OpenUpdateAddress(const std::string& url);

    // ---- Shared panel animations (UIManager.cpp) ------------------------------------------------
    void PanelOpenAnim(Platform::GameObject* panel, Platform::Label* title);
    void PanelClosedAnim(Platform::GameObject* panel);
    void PopUpPanelCoinAnim(Platform::RectTransform* coin, Platform::RectTransform* text);
    Platform::Routine TitleAnim(Platform::Ref<Platform::Label> title);
    // The main page back after a menu popup: no shadow, Play and area full size.
    void RestoreMainPage();
    // A label with a localised-string binding shows its text for number.
    void ShowBoundNumber(Platform::Label* label, int number);

    // ---- Internal state ---------------------------------------------------------------------------
    Platform::RoutineHandle _tapToContinueRoutine;
    Platform::RoutineHandle _dataLoadRoutine;
    // The pre-level panel's opening, stopped by a close that comes before it
    // has shown the panel (a launch right after the opening).
    Platform::RoutineHandle _levelPanelRoutine;
    Platform::RoutineHandle _shopSlideRoutine;
    Platform::RoutineHandle _largeShopSlideRoutine;
    int _dataLoadDepth = 0;
    // A purchase whose coin write has not been confirmed yet: a second press
    // meanwhile is refused, so two presses never spend one balance twice.
    bool _purchasePending = false;
    // Which painted backdrops the level tree hid, to give back as they were.
    std::vector<Platform::Ref<Platform::GameObject>> _backgroundsHiddenByTree;
    // Labels already made to show their binding's texts.
    std::vector<const Platform::Label*> _boundLabels;
};

} // namespace Ostrel::UserInterface
