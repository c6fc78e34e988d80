#include "ui/MainMenu.h"

#include "events/BoardEvents.h"
#include "events/BoosterManagerEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/JokerManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "ui/UIManager.h"

namespace Ostrel::MainMenu {
using namespace Platform;
using Booster::BoosterManagerEvents;
using Joker::JokerManagerEvents;
using Level::LevelManagerEvents;
using Shop::ShopManagerEvents;
using Sound::SoundManagerEvents;
using UserInterface::UIManager;

namespace {
constexpr int kTargetFrameRate = 120;
constexpr int kGameMusic = 0;
constexpr int kMenuMusic = 1;
constexpr float kMusicFade = 1.0f;
constexpr const char* kGameScene = "GameScene";
constexpr const char* kMenuScene = "MainMenu";

void ShowErrorPanel(Enums::ErrorType type) {
    if (GameManager::GameManager* manager = GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, type);
}
} // namespace

// ===== Lifecycle =====

void MainMenu::OnEnable() {
    onExitPlayMenu.attach(this, &MainMenu::ExitPlayMenu);
    OnPlay.attach(this, &MainMenu::SetFirstGame);
    OnMainStartGame.attach(this, &MainMenu::MainStartGame);
    OnLevelTreeStartGame.attach(this, &MainMenu::LevelTreeStartGame);
    OnGoMainMenu.attach(this, &MainMenu::QuitMainMenu);
    DataBaseManagerEvents::OnDataLoaded.attach(this, &MainMenu::HandleDataLoaded);
    GameManager::GameManagerEvents::OnStartMenu.attach(this, &MainMenu::HandleStartUpEnded);
}

void MainMenu::OnDisable() {
    onExitPlayMenu.detach(this, &MainMenu::ExitPlayMenu);
    OnPlay.detach(this, &MainMenu::SetFirstGame);
    OnMainStartGame.detach(this, &MainMenu::MainStartGame);
    OnLevelTreeStartGame.detach(this, &MainMenu::LevelTreeStartGame);
    OnGoMainMenu.detach(this, &MainMenu::QuitMainMenu);
    DataBaseManagerEvents::OnDataLoaded.detach(this, &MainMenu::HandleDataLoaded);
    GameManager::GameManagerEvents::OnStartMenu.detach(this, &MainMenu::HandleStartUpEnded);
}

void MainMenu::Start() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    UIManager::onGameMenu.raise(false);
    // A development start never shows the menu: the level's curtain is the
    // first thing on screen.
    UIManager::onMainMenu.raise(developmentLevel < 0);
}

// ===== Opening the pre-level panel =====

void MainMenu::MainStartGame() {
    ChooseNextLevel();
    UIManager::OnSetLevelPanel.raise(true, false);
}

void MainMenu::ChooseNextLevel() {
    _levelCount = LevelManagerEvents::onSetLevelCount.raise();
    ShowLevelNumber(_levelCount + 1, false);
    _playCount = _levelCount;
    BoosterManagerEvents::OnBoosterActiveted.raise(_playCount);
    ShopManagerEvents::OnGetCheckBoosterTimer.raise();
}

void MainMenu::StartGame(int no) {
    if (!CanLaunch()) return;
    OpenLevelPanel(no);
}

void MainMenu::LevelTreeStartGame(int no) {
    _levelCount = LevelManagerEvents::onSetLevelCount.raise();
    // Only completed levels and the next one can be opened from the map.
    if (_levelCount < no) return;
    StartGame(no);
}

void MainMenu::ExitPlayMenu() {
    UIManager::OnSetLevelPanel.raise(false, false);
    _playCount = 0;
    BoosterManagerEvents::onResetBoosterData.raise();
}

void MainMenu::OpenLevelPanel(int no) {
    BoosterManagerEvents::OnBoosterActiveted.raise(no);
    ShowLevelNumber(no + 1, true);
    _playCount = no;
    ShopManagerEvents::OnGetCheckBoosterTimer.raise();
    UIManager::OnSetLevelPanel.raise(true, true);
}

void MainMenu::ShowLevelNumber(int number, bool plainWithoutBinding) {
    Label* label = levelText.get();
    if (!label) return;
    // A bound label always takes the number through its binding: a plain text
    // would be replaced by the binding's older number the next time the panel
    // is shown or the locale changes.
    if (auto* binding = label->GetComponent<LocalizeStringEvent>()) {
        binding->stringReference().SetArguments(number);
        label->setText(binding->stringReference().GetLocalizedString());
        binding->RefreshString();
    } else if (plainWithoutBinding) {
        label->setText("Level " + std::to_string(number));
    }
}

// ===== Launching and leaving a level =====

bool MainMenu::CanLaunch() {
    if (!Reachability::IsReachable()) {
        ShowErrorPanel(Enums::ErrorType::Network);
        return false;
    }
    // Either a life or unlimited-life time is enough.
    if (TimeManagerEvents::onCurrentLife.raise() <= 0 && TimeManagerEvents::onCurrentTimeLife.raise() <= 0) {
        UIManager::OnSetMoreLivesPanel.raise(true);
        return false;
    }
    return true;
}

void MainMenu::PlayGame() {
    if (!CanLaunch()) return;
    SoundManagerEvents::OnSceneMusicPass.raise(kMenuMusic, kMusicFade);
    // While unlimited-life time runs the lives service spends nothing.
    TimeManagerEvents::onLifeDecrease.raise();
    TimeManagerEvents::onSaveTimeLife.raise();
    Launch();
}

void MainMenu::SetFirstGame() {
    if (developmentLevel >= 0) {
        // The new player's automatic first level: the level asked for.
        _waitForFirstLevel = false;
        TryDevelopmentStart();
        return;
    }
    MainStartGame();
    SoundManagerEvents::OnSceneMusicPass.raise(kMenuMusic, kMusicFade);
    TimeManagerEvents::onSaveTimeLife.raise();
    Launch();
}

void MainMenu::Launch() {
    LevelManagerEvents::onCurrentLevel.raise(_playCount);
    UIManager::OnSetLevelPanel.raise(false, false);
    _gameCount += 1;
    DataBaseManagerEvents::onDBUpdateSessionGameCount.raise(_gameCount);
    UIManager::onMainMenu.raise(false);
    JokerManagerEvents::onJokerSprite.raise(_playCount);
    UIManager::OnSceneLoadPanel.raise(true, false);
    StartCoroutine(LoadGameSceneAsync(kGameScene, false));
}

// ===== Development start =====

void MainMenu::HandleDataLoaded(const FieldMap& userData) {
    // A new player's record gets its level count written a moment later,
    // and that write launches the first level: wait for it, so it does not
    // replace the level asked for.
    if (developmentLevel >= 0) _waitForFirstLevel = userData.find("general/uml") == userData.end();
}

void MainMenu::HandleStartUpEnded() {
    _startUpEnded = true;
    TryDevelopmentStart();
}

void MainMenu::TryDevelopmentStart() {
    if (developmentLevel < 0 || !_startUpEnded || _waitForFirstLevel) return;
    _levelCount = LevelManagerEvents::onSetLevelCount.raise();
    _playCount = developmentLevel;
    developmentLevel = -1;
    SoundManagerEvents::OnSceneMusicPass.raise(kMenuMusic, kMusicFade);
    TimeManagerEvents::onSaveTimeLife.raise();
    Launch();
}

void MainMenu::QuitMainMenu() {
    SoundManagerEvents::OnSceneMusicPass.raise(kGameMusic, kMusicFade);
    UIManager::onFailPanel.raise(false);
    Board::BoardEvents::onWriteFinishedDataBase.raise("M");
    TimeManagerEvents::onSaveTimeLife.raise();
    BoosterManagerEvents::onResetBoosterData.raise();
    UIManager::OnSceneLoadPanel.raise(true, false);
    UIManager::OnSetDuckEnableded.raise(false);
    StartCoroutine(LoadGameSceneAsync(kMenuScene, true));
}

Routine MainMenu::LoadGameSceneAsync(std::string scene, bool goMainMenu) {
    co_await WaitForSeconds{sceneLoadDelay};
    SoundManagerEvents::OnGeneratorWashSFX.raise(false);
    AsyncOperation operation = loadScene ? loadScene(scene) : SceneManager::LoadSceneAsync(scene);
    const float giveUpAt = Time::realtimeSinceStartup() + sceneLoadTimeout;
    while (!operation.isDone()) {
        // A load that never reports done must not leave the curtain up for
        // good: the player gets the error panel and the screen back.
        if (Time::realtimeSinceStartup() >= giveUpAt) {
            Log::Error("MainMenu: loading \"" + scene + "\" did not finish in time");
            ShowErrorPanel(Enums::ErrorType::Server);
            UIManager::OnSceneLoadPanel.raise(false, false);
            if (!goMainMenu) UIManager::onMainMenu.raise(true);
            co_return;
        }
        co_await NextFrame{};
    }
    UIManager::OnSceneLoadPanel.raise(false, goMainMenu);
    GameManager::GameManager* manager = GameManager::GameManager::instance.get();
    if (goMainMenu) {
        if (manager) manager->SetAreas(true);
        Cam::CameraManagerEvents::OnSetMainSceneCamera.raise();
    } else if (manager) {
        manager->SetAreas(false);
    }
}

} // namespace Ostrel::MainMenu
