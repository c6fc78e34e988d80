/*
 * Builds a complete screen manager in memory, so that a test can raise events, step time and read
 * the panels back. The constructor attaches the answers first and then creates the objects, with
 * the manager's own object inactive; a test may still change answers or objects before StartUi
 * runs the set-up. Purchases are held, not answered: the request and its callback wait in
 * spendRequests and pendingSpend until ConfirmSpend settles them. The events are static and
 * outlive a test, so the destructor detaches what the constructor attached.
 */
#pragma once
// UIManagerRig: a screen manager on a small interface of plain objects, one
// for each reference the scene assigns, laid out as the scene lays them:
// the menu side and the game side under one canvas, the popups and covers
// beside them. The wallet, the level count and the aspect ratio are answered
// here; the game manager holds real error panels.

#include "backend/UserManager.h"
#include "foundation/CameraManager.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/device/Reachability.h"
#include "platform/render/ParticleSystem.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/LevelManager.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Testing {

// Derived fixtures work on the protected members directly. The pointers refer to objects of the
// engine's scene and the rig does not delete them.
class UIManagerRig : public EngineTest {
protected:
    using RectTransform = Platform::RectTransform;
    using GameObject = Platform::GameObject;
    using Label = Platform::Label;
    using Image = Platform::Image;
    using Button = Platform::Button;
    using UIManager = UserInterface::UIManager;

    UIManagerRig() {
        // Connection state and language are shared by the whole process, so they are set here and
        // not assumed from an earlier test. The expected texts, such as "Level 14", need the
        // English locale.
        Platform::Reachability::SetOffline(false);
        Platform::LocalizationSettings::SetSelectedLocale("en");
        // A fixed frame of 1/60 s makes time repeatable: half a second is 30 frames.
        driver.setFrameSeconds(1.0 / 60.0);
        // 1080 / 1920 is 0.5625, the same ratio the aspect field answers with by default. A test
        // that changes one may need to change the other.
        Platform::Screen::setSize(1080, 1920);

        // The lambdas read the fields when asked, not when attached, so a test can change coins or
        // levelCount midway and the next request sees the new value.
        Cam::CameraManager::OnAspectRatio.attach(this, [this] { return aspect; });
        Level::LevelManager::onSetLevelCount.attach(this, [this] { return levelCount; });
        User::UserManager::OnGetCurrentCoinCount.attach(this, [this] { return coins; });
        // Records the amount and keeps the callback without calling it, which lets a test look at
        // the time between the press and the wallet's answer. There is room for one callback: a
        // second request would replace the first, while both amounts stay in the list.
        User::UserManager::OnSpendCoins.attach(this, [this](int amount, std::function<void(bool)> done) {
            spendRequests.push_back(amount);
            pendingSpend = std::move(done);
        });

        // The error panels come first, so the game manager's instance is already set when the
        // screen manager is created.
        BuildErrorPanels();
        BuildInterface();
    }

    // Each attached lambda holds a pointer to this fixture. Left on a static event, it would be
    // called after the fixture is gone, so every event attached in the constructor needs its
    // detach here.
    ~UIManagerRig() override {
        Cam::CameraManager::OnAspectRatio.detachAll(this);
        Level::LevelManager::onSetLevelCount.detachAll(this);
        User::UserManager::OnGetCurrentCoinCount.detachAll(this);
        User::UserManager::OnSpendCoins.detachAll(this);
        // The instance points at a component of this test's scene, so it is cleared to keep the
        // next test from reaching it.
        GameManager::GameManager::instance = nullptr;
        // A test may have gone offline; the state is shared, so it is put back.
        Platform::Reachability::SetOffline(false);
    }

    // Runs the first frame: the manager's set-up.
    void StartUi() {
        // Activating the object lets the component start, and one frame carries the set-up out.
        // References and answers that the set-up reads must be in place before this call.
        ui->gameObject()->SetActive(true);
        driver.advance(1);
    }

    // A second manager on the same interface, its set-up run; the rig's own
    // stays unstarted.
    UIManager* StartCopyOf(const UIManager& original) {
        GameObject* object = GameObject::Create("AnotherUIManager");
        // Inactive before the component is added, so that its set-up waits until the references
        // below are assigned.
        object->SetActive(false);
        UIManager* copy = object->AddComponent<UIManager>();
        // The copy points at the same objects as the original, so what its set-up does to them can
        // be read through either manager. References not listed here keep their defaults, so a
        // set-up that comes to need another one has to have it added to this list.
        copy->menuDownHolder = original.menuDownHolder;
        copy->shopMenu = original.shopMenu;
        copy->leaderBoardPanel = original.leaderBoardPanel;
        copy->teamsPanel = original.teamsPanel;
        copy->mainSettings = original.mainSettings;
        copy->gameTapPanel = original.gameTapPanel;
        copy->menuTopHolder = original.menuTopHolder;
        copy->shopMenu25k = original.shopMenu25k;
        copy->shopMenu50k = original.shopMenu50k;
        copy->eventLeftSide = original.eventLeftSide;
        copy->jokerSelectedRect = original.jokerSelectedRect;
        copy->jokerSelectedBGTap = original.jokerSelectedBGTap;
        copy->duckIcon = original.duckIcon;
        object->SetActive(true);
        driver.advance(1);
        return copy;
    }

    // The wallet's answer to the purchase waiting for it.
    void ConfirmSpend(bool paid) {
        // The callback is moved out and the slot emptied before it runs. If the callback led to a
        // new purchase, clearing the slot afterwards would throw that request's callback away.
        auto done = std::move(pendingSpend);
        pendingSpend = nullptr;
        // The coins come off before the callback, so code that asks for the balance inside it sees
        // the new one: 1000 coins and a request of 900 leave 100. The amount is the last one
        // requested, so call this once per request. A failed answer leaves the balance as it was.
        if (coins >= 0 && paid && !spendRequests.empty()) coins -= spendRequests.back();
        if (done) done(paid);
    }

    // Looks at the object's own flag and not at its parents', so a panel switched on under a
    // hidden side still counts as shown. A null pointer counts as not shown.
    static bool Shown(const GameObject* object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const T* component) {
        // Takes any component and answers for the object it sits on, with the same rules as the
        // overload above.
        return component && component->gameObject()->activeSelf();
    }

    // A label bound to a one-number entry ("Level {0}").
    Platform::LocalizeStringEvent* Bind(Label* label) {
        // Call it before raising the event that fills in the number. The caller may ignore the
        // returned binding.
        auto* binding = label->gameObject()->AddComponent<Platform::LocalizeStringEvent>();
        binding->setStringReference("UI", "level");
        return binding;
    }

    // ---- Answers -----------------------------------------------------------------
    float aspect = 0.5625f;
    // The answer to the level-count request; a test that needs another level at set-up changes it
    // before StartUi.
    int levelCount = 0;
    int coins = 0;
    // The amounts of all purchases in the order they were requested. Confirming does not remove
    // them, so the size counts requests and an empty list means that the wallet was never asked.
    std::vector<int> spendRequests;
    // Empty when no purchase is waiting for an answer.
    std::function<void(bool)> pendingSpend;

    // ---- The interface ----------------------------------------------------------------
    UIManager* ui = nullptr;
    GameObject* root = nullptr;
    GameObject* menuSide = nullptr;
    GameObject* gameSide = nullptr;
    GameObject* networkPanel = nullptr;
    GameObject* errorPanel = nullptr;
    // Kept in creation order, as the icons share one name and cannot be told apart by it.
    std::vector<GameObject*> leftColumnIcons;
    std::vector<GameObject*> goalRows;

    RectTransform* Rect(const std::string& name, GameObject* parent) {
        // The other helpers all come through here, so each interface object has a RectTransform
        // that tests can move and read.
        return RectTransform::Create(name, parent->transform());
    }
    GameObject* Obj(const std::string& name, GameObject* parent) { return Rect(name, parent)->gameObject(); }
    Label* MakeLabel(const std::string& name, GameObject* parent) {
        return Obj(name, parent)->AddComponent<Label>();
    }
    Image* MakeImage(const std::string& name, GameObject* parent) {
        return Obj(name, parent)->AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, GameObject* parent) {
        GameObject* object = Obj(name, parent);
        // The Image is added first, so the object already has a graphic when the Button is
        // created.
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }

private:
    void BuildErrorPanels() {
        GameObject* holder = GameObject::Create("GameManager");
        auto* manager = holder->AddComponent<GameManager::GameManager>();
        manager->setEnabled(false); // its start-up is not under test
        // The three specific panels are children of the general one, so a specific panel is
        // visible only when its parent is active as well.
        errorPanel = GameObject::Create("ErrorPanel", holder->transform());
        networkPanel = GameObject::Create("NetworkPanel", errorPanel->transform());
        GameObject* serverPanel = GameObject::Create("ServerPanel", errorPanel->transform());
        GameObject* noInternetPanel = GameObject::Create("NoInternetPanel", errorPanel->transform());
        // All four start hidden, so one that a test finds active was switched on after the build.
        for (GameObject* panel : {errorPanel, networkPanel, serverPanel, noInternetPanel}) panel->SetActive(false);
        manager->errorPanel = errorPanel;
        manager->networkPanel = networkPanel;
        manager->serverPanel = serverPanel;
        manager->noInternetPanel = noInternetPanel;
        // Set by hand, because the disabled component is not relied on to register itself.
        GameManager::GameManager::instance = manager;
    }

    // Parents are made before their children, and in several places the order of children matters,
    // because they are reached by index. Objects start hidden where a test has to see the manager
    // show them.
    void BuildInterface() {
        RectTransform* canvasRect = RectTransform::Create("Canvas");
        root = canvasRect->gameObject();
        auto* canvas = root->AddComponent<Platform::Canvas>();
        GameObject* managerObject = Obj("UIManager", root);
        // Must come before the component is added: on an active object the set-up could run while
        // the references below are still empty.
        managerObject->SetActive(false);
        ui = managerObject->AddComponent<UIManager>();
        ui->canvas = canvas;

        // The menu side.
        menuSide = Obj("MainMenuHolder", root);
        ui->mainMenuHolder = menuSide;
        ui->menuDownHolder = Rect("MenuDown", menuSide);
        ui->playRect = Rect("Play", ui->menuDownHolder->gameObject());
        ui->areaRect = Rect("Area", ui->menuDownHolder->gameObject());
        ui->menuTopHolder = Rect("MenuTop", menuSide);
        ui->levelText = MakeLabel("LevelText", ui->menuDownHolder->gameObject());
        ui->LevelDifficultyText = MakeLabel("Difficulty", ui->menuDownHolder->gameObject());
        ui->playText = MakeLabel("PlayText", ui->playRect->gameObject());
        // Starts disabled, so that a glow switched on later can be noticed.
        ui->playText->gameObject()->AddComponent<Platform::Shadow>()->setEnabled(false);
        ui->leaderBoardPanel = Rect("LeaderBoard", menuSide);
        ui->teamsPanel = Rect("Teams", menuSide);
        ui->mainSettings = Rect("Settings", menuSide);
        ui->shopMenu = Obj("Shop", menuSide);
        ui->shopMenu->AddComponent<Image>();
        // The shop sits under the menu side but is also opened from the level. Tests ask for its
        // own flag, so the state of the menu side does not affect the answer.
        ui->shopMenu->SetActive(false);
        ui->shopMenuButtomIMG = Rect("ShopBottom", menuSide);
        ui->shopMenuExitButton = Obj("ShopExit", ui->shopMenu.get());
        ui->shopMenu25k = Obj("Shop25k", ui->shopMenu.get());
        ui->shopMenu50k = Obj("Shop50k", ui->shopMenu.get());
        // The loop goes over pointers to the manager's fields, so that each assignment lands in
        // the field itself. All seven buttons share the name "Tab" and are told apart only by the
        // field that holds them.
        for (Platform::Ref<Button>* button : {&ui->shopButtons, &ui->leaderBoardButtons, &ui->mainButtons,
                                              &ui->teamButtons, &ui->settingsButton, &ui->playButton,
                                              &ui->areaButton}) {
            *button = MakeButton("Tab", menuSide);
        }
        auto* left = Obj("EventLeft", menuSide)->AddComponent<Platform::VerticalLayoutGroup>();
        left->setSpacing(-100.0f);
        for (int i = 0; i < 5; ++i) leftColumnIcons.push_back(Obj("Icon", left->gameObject()));
        ui->eventLeftSide = left;
        ui->coinText = MakeLabel("Coins", menuSide);
        ui->starText = MakeLabel("Stars", menuSide);
        ui->lifeText = MakeLabel("Lives", menuSide);
        ui->timeText = MakeLabel("LifeTime", menuSide);
        ui->fullText = MakeLabel("Full", menuSide);
        ui->infinityIMG = MakeImage("Unlimited", menuSide);
        ui->lifePlusButton = MakeButton("LifePlus", menuSide);

        // The menu's popups.
        ui->mainShadow = MakeImage("MainShadow", root);
        // The shadow carries a Button as well as its Image, so it can take a tap.
        ui->mainShadow->gameObject()->AddComponent<Button>();
        ui->mainShadow->gameObject()->SetActive(false);
        ui->levelPanel = Obj("LevelPanel", root);
        ui->levelPanelLevelText = MakeLabel("LevelPanelTitle", ui->levelPanel.get());
        ui->comingSoonLevelPanel = Obj("ComingSoon", root);
        ui->areaComingSoonPanel = Obj("AreaComingSoon", root);
        ui->moreLivesPanel = Obj("MoreLives", root);
        ui->moreLivesNameText = MakeLabel("MoreLivesTitle", ui->moreLivesPanel.get());
        ui->lifesRefillTime = MakeLabel("RefillTime", ui->moreLivesPanel.get());
        ui->moreItemPanel = Obj("MoreItem", root);
        for (GameObject* panel : {ui->levelPanel.get(), ui->comingSoonLevelPanel.get(),
                                  ui->areaComingSoonPanel.get(), ui->moreLivesPanel.get(), ui->moreItemPanel.get()}) {
            // The popups begin closed, so a test that needs one open beforehand switches it on
            // itself.
            panel->SetActive(false);
        }

        // The game side.
        gameSide = Obj("GameMenu", root);
        // Obj creates its objects with a RectTransform, so the lookup finds one.
        ui->gameMenu = gameSide->GetComponent<RectTransform>();
        // The game canvas is an object beside the game side and not its parent, so neither one's
        // active flag hides the other.
        GameObject* gameCanvasObject = Obj("GameCanvas", root);
        ui->gameCanvas = gameCanvasObject->AddComponent<Platform::Canvas>();
        ui->gameTapPanel = Rect("BottomBar", gameSide);
        Rect("BarChild", ui->gameTapPanel->gameObject());
        ui->SettingsHolder = Obj("SettingsHolder", gameSide);
        ui->moveCountText = MakeLabel("Moves", gameSide);
        ui->gamePanelCoinText = MakeLabel("GameCoins", gameSide);
        ui->shopCoinText = MakeLabel("ShopCoins", gameSide);
        ui->largeShopCoinText = MakeLabel("LargeShopCoins", gameSide);
        ui->jokerHolder = Rect("Jokers", gameSide);
        ui->jokerBG = Rect("JokerBG", gameSide);
        ui->missisonPanel = Rect("Goals", gameSide);
        // These take child indices 0 to 2, with the reward name at 3 and the reward coin at 4. A
        // test reads index 1, so a new child must go after them.
        for (int i = 0; i < 3; ++i) Obj("GoalPart", ui->missisonPanel->gameObject());
        ui->rewardNameText = MakeLabel("RewardName", ui->missisonPanel->gameObject());
        ui->rewardCoinRect = Rect("RewardCoin", ui->missisonPanel->gameObject());
        ui->rewardCoinText = MakeLabel("RewardCoinText", ui->rewardCoinRect->gameObject());
        ui->levelBeginningPanel = Rect("Beginning", gameSide);
        // The title is child 0 of the panel and the rows object child 1; keep this order when
        // adding to the panel.
        Obj("BeginningTitle", ui->levelBeginningPanel->gameObject());
        GameObject* rows = Obj("Rows", ui->levelBeginningPanel->gameObject());
        // Row k holds k + 1 slots, so there is a row for one, two, three and four goals, ten slots
        // in all. Each slot has an Image of its own and its count label as its first child.
        for (int k = 0; k < 4; ++k) {
            GameObject* row = Obj("Row", rows);
            for (int i = 0; i <= k; ++i) {
                GameObject* slot = Obj("Slot", row);
                slot->AddComponent<Image>();
                MakeLabel("Count", slot);
            }
            goalRows.push_back(row);
        }
        ui->jokerSelectedRect = Rect("JokerEntries", gameSide);
        // Five entries with four parts each, reached by position since the names repeat.
        for (int e = 0; e < 5; ++e) {
            GameObject* entry = Obj("JokerEntry", ui->jokerSelectedRect->gameObject());
            for (int k = 0; k < 4; ++k) Obj("JokerPart", entry);
        }
        ui->jokerSelectedBGTap = Rect("JokerTap", gameSide);
        ui->jokerSelectedBGTap->setSizeDelta({700.0f, 300.0f});
        ui->duck = Obj("Duck", gameSide);
        ui->duckIcon = MakeImage("DuckIcon", gameSide);
        ui->settings = MakeButton("SettingsButton", gameSide);
        ui->settingsOnOff = MakeButton("SettingsOnOff", gameSide);
        ui->settingsRect = Rect("SettingsRect", gameSide);
        ui->soundRect = Rect("Sound", gameSide);
        ui->musicRect = Rect("Music", gameSide);
        ui->restartRect = Rect("Restart", gameSide);

        // The game side's popups.
        ui->gameShadow = Rect("GameShadow", root);
        ui->switchScreen = Rect("SwitchScreen", root);
        ui->winPanel = Rect("Win", root);
        ui->winPanelLogo = Rect("WinLogo", ui->winPanel->gameObject());
        ui->tapToContinuePanel = Rect("TapToContinue", root);
        ui->collactableHolder = Rect("Collectables", root);
        ui->successPanel = Obj("Success", root);
        ui->successButton = Rect("SuccessButton", ui->successPanel.get());
        ui->successStarAnim = Rect("StarAnim", ui->successPanel.get());
        // The flying star gets a child of its own, separate from the resting star created next.
        Rect("StarSpin", ui->successStarAnim->gameObject());
        ui->successStar = Rect("Star", ui->successPanel.get());
        ui->successHitVFX = Obj("Hit", ui->successPanel.get())->AddComponent<Platform::ParticleSystem>();
        ui->gameSuccessLevelText = MakeLabel("SuccessTitle", ui->successPanel.get());
        ui->gameSuccessButtonText = MakeLabel("SuccessButtonText", ui->successPanel.get());
        for (Label* title : {ui->gameSuccessLevelText.get(), ui->gameSuccessButtonText.get()}) {
            // Disabled at first, so the success panel's opening has to enable both shadows for the
            // glow to be seen.
            title->gameObject()->AddComponent<Platform::Shadow>()->setEnabled(false);
        }
        ui->contiuePanel = Obj("Continue", root);
        ui->countiueNameText = MakeLabel("ContinueTitle", ui->contiuePanel.get());
        ui->countiuePriceText = MakeLabel("ContinuePrice", ui->contiuePanel.get());
        ui->outOfMovesPanel = MakeImage("OutOfMoves", root);
        // A starting alpha that is neither clear nor opaque, so a fade that did not set its own
        // values would leave a visible trace.
        ui->outOfMovesPanel->setAlpha(0.2f);
        ui->failPanel = Obj("Fail", root);
        ui->gameFailLevelText = MakeLabel("FailTitle", ui->failPanel.get());
        ui->gameQuitPanel = Rect("Quit", root);
        ui->gameQuitPanelInfoStep1 = Rect("QuitStep1", ui->gameQuitPanel->gameObject());
        ui->gameQuitPanelInfoStep2 = Rect("QuitStep2", ui->gameQuitPanel->gameObject());
        ui->gameQuitPanelNameText = MakeLabel("QuitTitle", ui->gameQuitPanel->gameObject());
        ui->gameCoinHolder = Obj("GameCoinHolder", root);
        ui->gameCoinIMG = Rect("GameCoinImage", ui->gameCoinHolder.get());
        ui->gameCoinTextHolder = Rect("GameCoinText", ui->gameCoinHolder.get());
        // Everything that can end or interrupt a level starts hidden, together with the game's
        // shadow and the switch screen. The goal panel and the joker holder stay on, as they
        // belong to normal play.
        for (GameObject* panel : {ui->winPanel->gameObject(), ui->tapToContinuePanel->gameObject(),
                                  ui->successPanel.get(), ui->contiuePanel.get(), ui->outOfMovesPanel->gameObject(),
                                  ui->failPanel.get(), ui->gameQuitPanel->gameObject(), ui->gameCoinHolder.get(),
                                  ui->gameShadow->gameObject(), ui->switchScreen->gameObject()}) {
            panel->SetActive(false);
        }

        // The covers.
        ui->sceneLoadPanel = Rect("Curtain", root);
        // The curtain itself is left active, unlike the other covers, so a test that wants to see
        // it raised has to switch it off first.
        ui->sceneLoadingBG = MakeImage("CurtainBG", ui->sceneLoadPanel->gameObject());
        ui->sceneLoadingIcon = MakeImage("CurtainIcon", ui->sceneLoadPanel->gameObject());
        ui->sceneLoadingIconShadow = MakeImage("CurtainIconShadow", ui->sceneLoadPanel->gameObject());
        ui->sceneLoadingIMG = MakeImage("CurtainPicture", ui->sceneLoadPanel->gameObject());
        ui->sceneLoadingText = MakeLabel("CurtainCaption", ui->sceneLoadPanel->gameObject());
        ui->maskPanel = Obj("Mask", root);
        ui->dataLoadPanel = Obj("DataLoad", root);
        // A child of the data-load panel, so it disappears with it.
        ui->loadIMG = Obj("Spinner", ui->dataLoadPanel.get());
        for (GameObject* panel : {ui->maskPanel.get(), ui->dataLoadPanel.get()}) panel->SetActive(false);

        // The developer overlays.
        ui->debugPanel = Rect("DebugGrid", root);
        ui->debugText = MakeLabel("DebugCell", root);
        // The only one of these overlays that starts hidden; the others are left active.
        ui->debugText->gameObject()->SetActive(false);
        ui->gameDifficultyDecisionText = MakeLabel("Gdd", root);
        ui->difficultyScoreText = MakeLabel("Ds", root);
        ui->reliefAmountText = MakeLabel("Ra", root);
        ui->gddText = MakeLabel("GddValue", root);
        ui->gameDebugPanel = Obj("DebugPanel", root);
        ui->gameDecisionSlider = Obj("DecisionSlider", root)->AddComponent<Platform::Slider>();
    }
};

} // namespace Ostrel::Testing
