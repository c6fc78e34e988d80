// The game's start as a player sees it: the menu scene comes up behind its
// connectivity and privacy gates, the player accepts the privacy policy by
// tapping its button, the error panels open and close, and loading the menu
// again keeps one persistent manager.

#include "foundation/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Reachability.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PointerPressListener.h"
#include "platform/render/Camera.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using Ostrel::Enums::ErrorType;
using Ostrel::GameManager::GameManager;
using namespace Ostrel::Platform;
using Ostrel::Scenes::GameScenes;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::TempFolder;

namespace {

class StartScenario : public EngineTest {
protected:
    StartScenario() : data_("ostrel-start") {
        DataFolder::Set(data_.path());
        PlayerPrefs::Reset();
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
        GameScenes::Register();
    }
    ~StartScenario() override {
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
        PlayerPrefs::Reset();
        DataFolder::Set({});
    }

    void start() {
        SceneManager::LoadScene(GameScenes::First());
        driver.advance(3);
    }

    static GameManager* manager() {
        if (GameManager::instance) return GameManager::instance.get();
        return Object::FindObjectOfType<GameManager>(true);
    }
    static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

    // A tap on a button, through the input layer, at its centre on screen.
    void tap(const char* panelName, GameObject* panel, const char* buttonName) {
        Transform* button = panel->transform()->Find("Panel")->Find(buttonName);
        ASSERT_NE(button, nullptr) << panelName;
        Vector3 at = RectTransform::Of(button->gameObject())->position();
        ScriptedInput::Press({at.x, at.y});
        driver.advance(2);
        ScriptedInput::Release({at.x, at.y});
        driver.advance(2);
    }

    std::string prefsOnDisk() const {
        std::ifstream in(data_.path() / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder data_;
};

TEST_F(StartScenario, a_first_run_shows_the_privacy_policy_until_the_player_accepts_it) {
    start();
    GameManager* gm = manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_TRUE(shown(gm->privacyPolicyPanel));
    EXPECT_TRUE(shown(gm->backendHolder));
    EXPECT_FALSE(shown(gm->managers)) << "the managers wait for the user record";
    EXPECT_FALSE(shown(gm->mainMenuItems.front())) << "the menu waits for the end of start-up";
    EXPECT_FALSE(shown(gm->errorPanel));

    tap("privacy", gm->privacyPolicyPanel.get(), "AcceptButton");
    EXPECT_FALSE(shown(gm->privacyPolicyPanel));
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 1);
    EXPECT_NE(prefsOnDisk().find("gameCount"), std::string::npos) << "accepting is saved at once";
}

TEST_F(StartScenario, a_later_run_goes_straight_on) {
    PlayerPrefs::SetInt("gameCount", 3);
    start();
    EXPECT_FALSE(shown(manager()->privacyPolicyPanel));
    EXPECT_TRUE(shown(manager()->backendHolder));
}

TEST_F(StartScenario, offline_the_network_panel_holds_the_start_until_the_connection_is_back) {
    PlayerPrefs::SetInt("gameCount", 1);
    Reachability::SetOffline(true);
    start();
    GameManager* gm = manager();
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    EXPECT_TRUE(shown(gm->networkPanel));
    EXPECT_FALSE(shown(gm->serverPanel));
    EXPECT_FALSE(shown(gm->backendHolder));

    driver.advanceSeconds(6);
    EXPECT_TRUE(shown(gm->networkPanel)) << "still offline";
    Reachability::SetOffline(false);
    driver.advanceSeconds(5.5);
    EXPECT_FALSE(shown(gm->errorPanel));
    EXPECT_FALSE(shown(gm->networkPanel));
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_TRUE(shown(gm->backendHolder));
}

TEST_F(StartScenario, the_player_closes_the_server_message) {
    PlayerPrefs::SetInt("gameCount", 1);
    start();
    GameManager* gm = manager();
    gm->TryErrorPanel(true, ErrorType::Server);
    driver.advance(1);
    ASSERT_TRUE(shown(gm->serverPanel));
    tap("server", gm->serverPanel.get(), "OkButton");
    EXPECT_FALSE(shown(gm->serverPanel));
    EXPECT_FALSE(shown(gm->errorPanel));
}

TEST_F(StartScenario, loading_the_menu_again_keeps_one_manager_with_its_canvas) {
    PlayerPrefs::SetInt("gameCount", 1);
    start();
    GameManager* first = manager();
    SceneManager::LoadScene(GameScenes::First());
    driver.advance(4);
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(Object::FindObjectsOfType<GameManager>(true).size(), 1u);
    int canvases = 0, holders = 0;
    for (GameObject* go : engine.liveObjects()) {
        if (go->name() == "GameManagerCanvas") ++canvases;
        if (go->name() == "AreaHolder") ++holders;
    }
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(holders, 1);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr) << "the new scene has its own camera";
}

} // namespace

namespace {

struct PressCounter : Component, PointerPressListener {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

// A collider in the world under the privacy panel hears nothing while the
// panel takes the press, and hears the press once the panel is gone.
TEST_F(StartScenario, a_press_the_interface_takes_never_reaches_the_world) {
    start();
    GameManager* gm = manager();
    ASSERT_TRUE(shown(gm->privacyPolicyPanel));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Vector3 centre = camera->ScreenToWorldPoint({540, 960, 0});
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({centre.x, centre.y, 0});
    target->AddComponent<CircleCollider2D>()->setRadius(1.0f);
    auto* counter = target->AddComponent<PressCounter>();

    auto pressCentre = [&] {
        ScriptedInput::Press({540, 960});
        driver.advance(2);
        ScriptedInput::Release({540, 960});
        driver.advance(2);
    };
    pressCentre();
    EXPECT_EQ(counter->downs, 0);
    gm->privacyPolicyPanel->SetActive(false);
    driver.advance(1);
    pressCentre();
    EXPECT_EQ(counter->downs, 1);
}

} // namespace
