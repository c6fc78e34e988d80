// The menu flow into a level and back, headless: the launch checks, the life
// and the game count, the scene load behind the curtain, and the way back.
// The managers the flow talks to are stood in for by answers and a trail of
// the events it raises; the scene loads are real.

#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "board/Board.h"
#include "events/BoosterManagerEvents.h"
#include "events/JokerManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "foundation/CameraManager.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelManager.h"
#include "support/EngineTest.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Booster::BoosterManagerEvents;
using Ostrel::Cam::CameraManager;
using Ostrel::GameManager::GameManager;
using Ostrel::Joker::JokerManagerEvents;
using Ostrel::Level::LevelManager;
using Ostrel::MainMenu::MainMenu;
using Ostrel::Shop::ShopManagerEvents;
using Ostrel::Sound::SoundManager;
using Ostrel::UserInterface::UIManager;
using Trail = std::vector<std::string>;

namespace {

std::string Flag(bool b) { return b ? "true" : "false"; }

class MainMenuFlow : public Ostrel::Testing::EngineTest {
protected:
    MainMenuFlow() {
        Reachability::SetOffline(false);
        LocalizationSettings::SetSelectedLocale("en");
        GameManager::instance = nullptr;
        driver.setFrameSeconds(1.0 / 60.0);

        // What a real game keeps across loads: the manager with its error
        // panels and area holder, and the menu flow.
        GameObject* root = GameObject::Create("Persistent");
        Object::DontDestroyOnLoad(root);
        GameObject* managerObject = GameObject::Create("GameManager", root->transform());
        manager = managerObject->AddComponent<GameManager>();
        manager->setEnabled(false); // its start-up is not under test
        errorPanel = GameObject::Create("ErrorPanel", root->transform());
        networkPanel = GameObject::Create("NetworkPanel", errorPanel->transform());
        serverPanel = GameObject::Create("ServerPanel", errorPanel->transform());
        noInternetPanel = GameObject::Create("NoInternetPanel", errorPanel->transform());
        for (GameObject* panel : {errorPanel, networkPanel, serverPanel, noInternetPanel}) panel->SetActive(false);
        areaHolder = GameObject::Create("AreaHolder", root->transform());
        manager->errorPanel = errorPanel;
        manager->networkPanel = networkPanel;
        manager->serverPanel = serverPanel;
        manager->noInternetPanel = noInternetPanel;
        manager->areaHolder = areaHolder;
        GameManager::instance = manager;

        GameObject* levelPanel = GameObject::Create("LevelPanel", root->transform());
        levelText = RectTransform::Create("LevelText", levelPanel->transform())->gameObject()->AddComponent<Label>();
        menu = GameObject::Create("MainMenu", root->transform())->AddComponent<MainMenu>();
        menu->levelText = levelText;

        SceneManager::RegisterScene("GameScene", [this] { GameObject::Create("Board"); ++gameScenesBuilt; });
        SceneManager::RegisterScene("MainMenu", [this] { GameObject::Create("Areas"); ++menuScenesBuilt; });

        Answer();
        Record();
        driver.advance(1); // the flow wakes and starts
        trail.clear();
    }
    ~MainMenuFlow() override {
        {
            const void* owner = this;
            LevelManager::onSetLevelCount.detachAll(owner);
            TimeManager::onCurrentLife.detachAll(owner);
            TimeManager::onCurrentTimeLife.detachAll(owner);
            TimeManager::onLifeDecrease.detachAll(owner);
            TimeManager::onSaveTimeLife.detachAll(owner);
            LevelManager::onCurrentLevel.detachAll(owner);
            BoosterManagerEvents::OnBoosterActiveted.detachAll(owner);
            BoosterManagerEvents::onResetBoosterData.detachAll(owner);
            ShopManagerEvents::OnGetCheckBoosterTimer.detachAll(owner);
            JokerManagerEvents::onJokerSprite.detachAll(owner);
            DataBaseManager::onDBUpdateSessionGameCount.detachAll(owner);
            UIManager::OnSetLevelPanel.detachAll(owner);
            UIManager::OnSetMoreLivesPanel.detachAll(owner);
            UIManager::onMainMenu.detachAll(owner);
            UIManager::onGameMenu.detachAll(owner);
            UIManager::OnSceneLoadPanel.detachAll(owner);
            UIManager::onFailPanel.detachAll(owner);
            UIManager::OnSetDuckEnableded.detachAll(owner);
            Ostrel::Board::Board::onWriteFinishedDataBase.detachAll(owner);
            SoundManager::OnSceneMusicPass.detachAll(owner);
            SoundManager::OnGeneratorWashSFX.detachAll(owner);
            CameraManager::OnSetMainSceneCamera.detachAll(owner);
        }
        GameManager::instance = nullptr;
        Reachability::SetOffline(false);
    }

    // The level progression and the lives service, as far as the flow asks.
    void Answer() {
        LevelManager::onSetLevelCount.attach(this, [this] { return levelCount; });
        TimeManager::onCurrentLife.attach(this, [this] { return lives; });
        TimeManager::onCurrentTimeLife.attach(this, [this] { return unlimitedSeconds; });
    }

    void Record() {
        auto note = [this](std::string entry) { trail.push_back(std::move(entry)); };
        TimeManager::onLifeDecrease.attach(this, [note] { note("lifeDecrease"); });
        TimeManager::onSaveTimeLife.attach(this, [note] { note("saveTimeLife"); });
        LevelManager::onCurrentLevel.attach(this, [note](int no) { note("currentLevel " + std::to_string(no)); });
        BoosterManagerEvents::OnBoosterActiveted.attach(this, [note](int no) { note("boosters " + std::to_string(no)); });
        BoosterManagerEvents::onResetBoosterData.attach(this, [note] { note("resetBoosters"); });
        ShopManagerEvents::OnGetCheckBoosterTimer.attach(this, [note] { note("boosterTimer"); });
        JokerManagerEvents::onJokerSprite.attach(this, [note](int no) { note("jokers " + std::to_string(no)); });
        DataBaseManager::onDBUpdateSessionGameCount.attach(this, [note](int gc) { note("gc " + std::to_string(gc)); });
        UIManager::OnSetLevelPanel.attach(this, [note](bool on, bool test) { note("levelPanel " + Flag(on) + " " + Flag(test)); });
        UIManager::OnSetMoreLivesPanel.attach(this, [note](bool on) { note("moreLives " + Flag(on)); });
        UIManager::onMainMenu.attach(this, [note](bool on) { note("mainMenu " + Flag(on)); });
        UIManager::onGameMenu.attach(this, [note](bool on) { note("gameMenu " + Flag(on)); });
        UIManager::OnSceneLoadPanel.attach(this, [note](bool on, bool menu) { note("curtain " + Flag(on) + " " + Flag(menu)); });
        UIManager::onFailPanel.attach(this, [note](bool on) { note("failPanel " + Flag(on)); });
        UIManager::OnSetDuckEnableded.attach(this, [note](bool on) { note("duck " + Flag(on)); });
        Ostrel::Board::Board::onWriteFinishedDataBase.attach(this, [note](std::string s) { note("finished " + s); });
        SoundManager::OnSceneMusicPass.attach(this, [note](int track, float seconds) {
            note("musicFade " + std::to_string(track) + " " + std::to_string(seconds).substr(0, 3));
        });
        SoundManager::OnGeneratorWashSFX.attach(this, [note](bool on) { note("wash " + Flag(on)); });
        CameraManager::OnSetMainSceneCamera.attach(this, [note] { note("menuCamera"); });
    }

    bool Has(const std::string& entry) const { return std::find(trail.begin(), trail.end(), entry) != trail.end(); }

    // A label bound to the "Level {0}" entry, as the scene gives the panel.
    LocalizeStringEvent* BindLevelLabel() {
        auto* binding = levelText->gameObject()->AddComponent<LocalizeStringEvent>();
        binding->setStringReference("UI", "level");
        binding->bindLabel(levelText);
        return binding;
    }

    int levelCount = 5;
    int lives = 3;
    int unlimitedSeconds = 0;
    int gameScenesBuilt = 0;
    int menuScenesBuilt = 0;
    Trail trail;
    GameManager* manager = nullptr;
    GameObject* errorPanel = nullptr;
    GameObject* networkPanel = nullptr;
    GameObject* serverPanel = nullptr;
    GameObject* noInternetPanel = nullptr;
    GameObject* areaHolder = nullptr;
    Label* levelText = nullptr;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuFlow, start_aims_at_120_frames_and_shows_the_menu_side_not_the_game_side) {
    MainMenu* fresh = GameObject::Create("Another")->AddComponent<MainMenu>();
    Application::SetTargetFrameRate(30);
    driver.advance(1);
    EXPECT_EQ(Application::TargetFrameRate(), 120);
    EXPECT_EQ(trail, (Trail{"gameMenu false", "mainMenu true"}));
    fresh->gameObject()->SetActive(false); // one flow answers the events below
}

TEST_F(MainMenuFlow, play_refuses_offline_first_then_without_life_or_unlimited_time) {
    struct Case {
        const char* name;
        bool offline;
        int lives;
        int unlimitedSeconds;
        bool networkPanel;
        bool moreLivesPanel;
    };
    const Case cases[] = {
        {"offline with lives", true, 3, 0, true, false},
        {"offline without lives: the network panel comes first", true, 0, 0, true, false},
        {"online, no life and no unlimited time", false, 0, 0, false, true},
        {"online, negative answers count as none", false, -1, -5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trail.clear();
        manager->TryErrorPanel(false, Ostrel::Enums::ErrorType::Network);
        Reachability::SetOffline(c.offline);
        lives = c.lives;
        unlimitedSeconds = c.unlimitedSeconds;
        menu->PlayGame();
        EXPECT_EQ(networkPanel->activeSelf(), c.networkPanel);
        EXPECT_EQ(errorPanel->activeSelf(), c.networkPanel);
        // Nothing is spent, counted or loaded by a refused Play.
        EXPECT_EQ(trail, c.moreLivesPanel ? Trail{"moreLives true"} : Trail{});
        driver.advanceSeconds(1.0);
        EXPECT_EQ(gameScenesBuilt, 0);
    }
}

TEST_F(MainMenuFlow, play_spends_a_life_counts_the_game_and_raises_the_curtain_in_order) {
    menu->StartGame(2);
    trail.clear();
    menu->PlayGame();
    EXPECT_EQ(trail, (Trail{"musicFade 1 1.0", "lifeDecrease", "saveTimeLife", "currentLevel 2", "levelPanel false false",
                            "gc 1", "mainMenu false", "jokers 2", "curtain true false"}));
}

TEST_F(MainMenuFlow, unlimited_life_time_alone_is_enough_to_play) {
    lives = 0;
    unlimitedSeconds = 120;
    menu->PlayGame();
    // The spend is asked for; the lives service spends nothing while the
    // unlimited time runs.
    EXPECT_TRUE(Has("lifeDecrease"));
    EXPECT_TRUE(Has("curtain true false"));
    EXPECT_FALSE(Has("moreLives true"));
}

TEST_F(MainMenuFlow, the_game_scene_loads_behind_the_curtain_after_0_3_seconds) {
    areaHolder->SetActive(true);
    menu->PlayGame();
    trail.clear();
    driver.advanceSeconds(0.25);
    EXPECT_EQ(gameScenesBuilt, 0);
    EXPECT_TRUE(trail.empty());

    ASSERT_TRUE(driver.runUntil([this] { return Has("curtain false false"); }, 60));
    EXPECT_EQ(gameScenesBuilt, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
    EXPECT_EQ(trail, (Trail{"wash false", "curtain false false"}));
    EXPECT_FALSE(areaHolder->activeSelf());
    // The flow itself outlived the load.
    EXPECT_TRUE(menu->isActiveAndEnabled());
}

TEST_F(MainMenuFlow, three_launches_in_one_run_send_game_counts_1_2_3) {
    Trail counts;
    for (int i = 0; i < 3; ++i) {
        trail.clear();
        menu->PlayGame();
        for (const std::string& entry : trail) {
            if (entry.rfind("gc ", 0) == 0) counts.push_back(entry);
        }
        driver.advanceSeconds(1.0);
    }
    EXPECT_EQ(counts, (Trail{"gc 1", "gc 2", "gc 3"}));
    EXPECT_EQ(gameScenesBuilt, 3);
}

TEST_F(MainMenuFlow, leaving_a_level_records_M_and_returns_to_the_menu_with_the_areas_and_camera) {
    menu->PlayGame();
    driver.advanceSeconds(1.0);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
    trail.clear();

    UIManager::OnSetMoreLivesPanel.raise(false); // noise the flow must not react to
    MainMenu::OnGoMainMenu.raise();
    EXPECT_EQ(trail, (Trail{"moreLives false", "musicFade 0 1.0", "failPanel false", "finished M", "saveTimeLife",
                            "resetBoosters", "curtain true false", "duck false"}));
    trail.clear();
    ASSERT_TRUE(driver.runUntil([this] { return Has("menuCamera"); }, 60));
    EXPECT_EQ(trail, (Trail{"wash false", "curtain false true", "menuCamera"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(menuScenesBuilt, 1);
    EXPECT_TRUE(areaHolder->activeSelf());
    // Leaving neither spends nor returns a life.
    EXPECT_FALSE(Has("lifeDecrease"));
}

TEST_F(MainMenuFlow, the_automatic_continue_launches_the_next_level_without_checks_or_a_life) {
    Reachability::SetOffline(true);
    lives = 0;
    levelCount = 0;
    MainMenu::OnPlay.raise();
    EXPECT_EQ(trail, (Trail{"boosters 0", "boosterTimer", "levelPanel true false", "musicFade 1 1.0", "saveTimeLife",
                            "currentLevel 0", "levelPanel false false", "gc 1", "mainMenu false", "jokers 0",
                            "curtain true false"}));
    EXPECT_FALSE(errorPanel->activeSelf());
    driver.advanceSeconds(1.0);
    EXPECT_EQ(gameScenesBuilt, 1);
}

// The development start (`--level N`): the level asked for is launched
// like the automatic continue once start-up has ended; for a new player,
// whose record has no level count yet, only once that count is written
// (its first-level launch), whichever of the two comes first. The first
// level's launch never replaces the level asked for, and later continues
// are the menu's own again.
TEST_F(MainMenuFlow, a_development_start_launches_its_level_when_start_up_ends_and_never_level_1_instead) {
    struct Case {
        const char* name;
        bool newPlayer;
        bool firstLevelBeforeStartUpEnds;
    };
    const Case cases[] = {
        {"returning player", false, false},
        {"new player, start-up ends first", true, false},
        {"new player, the first level's launch comes first", true, true},
    };
    const Trail launch{"musicFade 1 1.0", "saveTimeLife", "currentLevel 6", "levelPanel false false", "gc 1",
                       "mainMenu false", "jokers 6", "curtain true false"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu* flow = GameObject::Create("DevelopmentFlow")->AddComponent<MainMenu>();
        menu->setEnabled(false); // one flow answers the events
        flow->developmentLevel = 6;
        driver.advance(1);
        EXPECT_EQ(trail, (Trail{"gameMenu false", "mainMenu false"})) << "the menu never shows";
        trail.clear();
        levelCount = 0;
        FieldMap record;
        if (!c.newPlayer) record["general/uml"] = FieldValue(0);
        DataBaseManager::OnDataLoaded.raise(record);
        if (c.firstLevelBeforeStartUpEnds) {
            MainMenu::OnPlay.raise();
            EXPECT_TRUE(trail.empty()) << "nothing before start-up ends";
        }
        GameManager::OnStartMenu.raise();
        if (c.newPlayer && !c.firstLevelBeforeStartUpEnds) {
            EXPECT_TRUE(trail.empty()) << "a new player's level count is not written yet";
            MainMenu::OnPlay.raise();
        }
        EXPECT_EQ(trail, launch);

        // A win's continue later on is the menu's automatic continue.
        trail.clear();
        MainMenu::OnPlay.raise();
        EXPECT_TRUE(Has("currentLevel 0"));
        Object::Destroy(flow->gameObject());
        menu->setEnabled(true);
        driver.advanceSeconds(1.0);
        trail.clear();
    }
}

TEST_F(MainMenuFlow, the_level_tree_opens_only_completed_levels_and_the_next_one) {
    struct Case {
        int tapped;
        const char* label; // "" : nothing opens
    };
    const Case cases[] = {{7, ""}, {6, ""}, {5, "Level 6"}, {2, "Level 3"}, {0, "Level 1"}};
    levelCount = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        trail.clear();
        levelText->setText("");
        MainMenu::OnLevelTreeStartGame.raise(c.tapped);
        if (*c.label == '\0') {
            EXPECT_TRUE(trail.empty());
            continue;
        }
        const std::string no = std::to_string(c.tapped);
        EXPECT_EQ(trail, (Trail{"boosters " + no, "boosterTimer", "levelPanel true true"}));
        EXPECT_EQ(levelText->text(), c.label);
        trail.clear();
        menu->PlayGame();
        EXPECT_TRUE(Has("currentLevel " + no));
        driver.advanceSeconds(1.0);
    }
}

// Pins a fault: a tap on the map or a chosen level without lives used to do
// nothing at all; the player now gets the more-lives panel, and offline the
// network panel, and the pre-level panel stays closed.
TEST_F(MainMenuFlow, a_chosen_level_without_lives_or_offline_shows_the_matching_panel) {
    lives = 0;
    MainMenu::OnLevelTreeStartGame.raise(3);
    menu->StartGame(1);
    EXPECT_EQ(trail, (Trail{"moreLives true", "moreLives true"}));
    trail.clear();
    lives = 2;
    Reachability::SetOffline(true);
    MainMenu::OnLevelTreeStartGame.raise(3);
    EXPECT_TRUE(trail.empty());
    EXPECT_TRUE(networkPanel->activeSelf());
}

TEST_F(MainMenuFlow, the_main_play_button_opens_the_next_level_with_the_bound_number_and_no_checks) {
    BindLevelLabel();
    Reachability::SetOffline(true);
    lives = 0;
    levelCount = 5;
    menu->MainStartGame();
    EXPECT_EQ(levelText->text(), "Level 6");
    EXPECT_EQ(trail, (Trail{"boosters 5", "boosterTimer", "levelPanel true false"}));
    EXPECT_FALSE(errorPanel->activeSelf());
}

TEST_F(MainMenuFlow, an_unbound_label_keeps_its_text_on_the_main_play_button) {
    levelText->setText("Level ?");
    menu->MainStartGame();
    EXPECT_EQ(levelText->text(), "Level ?");
}

// Pins a fault: a level chosen on the map wrote a plain text over a bound
// label, and the binding put the older number back the next time the panel
// was shown.
TEST_F(MainMenuFlow, a_chosen_level_number_survives_the_panel_being_shown_again) {
    BindLevelLabel();
    levelCount = 5;
    menu->MainStartGame();
    menu->LevelTreeStartGame(2);
    EXPECT_EQ(levelText->text(), "Level 3");
    levelText->gameObject()->SetActive(false);
    levelText->gameObject()->SetActive(true);
    EXPECT_EQ(levelText->text(), "Level 3");
}

TEST_F(MainMenuFlow, leaving_the_pre_level_panel_resets_the_choice_and_returns_the_boosters) {
    menu->StartGame(4);
    trail.clear();
    MainMenu::onExitPlayMenu.raise();
    EXPECT_EQ(trail, (Trail{"levelPanel false false", "resetBoosters"}));
    menu->PlayGame();
    EXPECT_TRUE(Has("currentLevel 0"));
}

// Pins a fault: a scene load that never reports done left the curtain up for
// good; after the time-out the player gets the error panel and the menu back.
TEST_F(MainMenuFlow, a_scene_load_that_never_finishes_gives_up_after_10_seconds) {
    AsyncOperation never;
    menu->loadScene = [never](std::string_view) { return never; };
    menu->PlayGame();
    trail.clear();
    driver.advanceSeconds(9.0);
    EXPECT_EQ(trail, Trail{"wash false"});
    EXPECT_FALSE(serverPanel->activeSelf());

    driver.advanceSeconds(1.5);
    EXPECT_EQ(trail, (Trail{"wash false", "curtain false false", "mainMenu true"}));
    EXPECT_TRUE(serverPanel->activeSelf());
    EXPECT_EQ(log.count(LogType::Error, "did not finish"), 1);
    // It was the menu scene that stayed; nothing else happens later.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(trail.size(), 3u);
}

TEST_F(MainMenuFlow, a_disabled_flow_answers_none_of_its_events) {
    menu->setEnabled(false);
    MainMenu::OnPlay.raise();
    MainMenu::OnMainStartGame.raise();
    MainMenu::OnLevelTreeStartGame.raise(1);
    MainMenu::onExitPlayMenu.raise();
    MainMenu::OnGoMainMenu.raise();
    EXPECT_TRUE(trail.empty());
    menu->setEnabled(true);
    MainMenu::onExitPlayMenu.raise();
    EXPECT_EQ(trail, (Trail{"levelPanel false false", "resetBoosters"}));
}

} // namespace
