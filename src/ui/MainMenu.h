#pragma once
// MainMenu: the road into every level and back. It opens the pre-level panel
// for a chosen level, checks the connection and the lives when Play is
// pressed, spends the life, counts the game in the session record and loads
// "GameScene" behind the scene curtain; leaving a level loads "MainMenu" the
// same way.
//
// One enabled instance serves both scenes: it lives with the objects kept
// across scene loads, because its load routine runs on it across the
// replacement of the scene. It stores nothing; everything persistent changes
// through other managers' events.

#include "events/MainMenuEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Platform {
class Label;
} // namespace Ostrel::Platform

namespace Ostrel::MainMenu {

class MainMenu : public Platform::Component, public MainMenuEvents {
public:
    // ---- Set in the scene ---------------------------------------------------
    // The pre-level panel's level label; with a localised-string binding its
    // one argument is the level number counted from 1.
    Platform::Ref<Platform::Label> levelText;
    // Seconds of game time between the curtain going up and the load starting.
    float sceneLoadDelay = 0.3f;
    // Seconds of real time a scene load may take before the error panel
    // replaces the curtain.
    float sceneLoadTimeout = 10.0f;
    // Starts an asynchronous scene load by name; the engine's loader unless a
    // test puts another in.
    std::function<Platform::AsyncOperation(std::string_view)> loadScene;

    // ---- State ----------------------------------------------------------------
    int _levelCount = 0; // completed levels: also the index of the next level
    int _playCount = 0;  // the level index Play starts; 0 once the panel is left
    int _gameCount = 0;  // games launched in this run

    // ---- Development start ------------------------------------------------------
    // Set before start-up to start straight on a level (`--level N`): the
    // level index launched, as the automatic continue launches one (no
    // checks, no life), once start-up has ended, in place of the menu.
    // A new player's automatic first level is this level instead. -1: the
    // normal start.
    int developmentLevel = -1;

    // ---- Button operations ----------------------------------------------------
    // Opens the pre-level panel for the next level; no checks.
    void MainStartGame();
    // Makes the next level the one the pre-level panel shows and launches,
    // without opening it (the top bar's more-lives button: a life bought
    // there opens the panel for it).
    void ChooseNextLevel();
    // Opens the pre-level panel for level index no, after the checks.
    void StartGame(int no);
    // The pre-level panel's Play: checks, spends a life, launches the level.
    void PlayGame();
    // Leaves the running level for the menu scene.
    void QuitMainMenu();
    // Closes the pre-level panel and returns the chosen boosters.
    void ExitPlayMenu();
    // A level chosen on the level tree map: only completed ones and the next.
    void LevelTreeStartGame(int no);
    // Opens and at once launches the next level, without checks or a life.
    void SetFirstGame();
    // The scene-load routine; started on this component.
    Platform::Routine LoadGameSceneAsync(std::string scene, bool goMainMenu);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The connection and lives checks of the three openers and Play: false
    // (with the matching panel shown) when the launch must not go on.
    bool CanLaunch();
    void OpenLevelPanel(int no);
    void ShowLevelNumber(int number, bool plainWithoutBinding);
    // Steps shared by Play and the automatic continue, from choosing the
    // level to starting the load.
    void Launch();
    // The development start, once start-up has ended and, for a new
    // player, the first level's count is written.
    void HandleStartUpEnded();
    void HandleDataLoaded(const Platform::FieldMap& userData);
    void TryDevelopmentStart();
    bool _startUpEnded = false;
    bool _waitForFirstLevel = false;
};

} // namespace Ostrel::MainMenu
