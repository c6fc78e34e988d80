// The game's start as a player and the store see it: the start scene signs
// the player in and holds the first run behind the privacy policy, the menu
// scene comes up behind its connectivity gate, the record is read and the
// managers come on, and start-up ends with the main menu switched on. Runs
// the real scenes on an embedded store in a temporary folder.

#include "backend/FireBaseInit.h"
#include "backend/TimeManager.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/device/AssetFolder.h"
#include "platform/device/Reachability.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PointerPressListener.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartScene.h"
#include "SceneStoreTest.h"
#include "platform/cloud/CloudTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

using Ostrel::Enums::ErrorType;
using Ostrel::GameManager::GameManager;
using namespace Ostrel::Platform;
using Ostrel::Scenes::GameScenes;
using Ostrel::Scenes::MainMenuScene;
using Ostrel::Scenes::StartScene;

namespace {

// Drives the real scenes from outside and judges them by what a player, the disk or the store
// would show. A test sets up its player first and then calls launch(), because the scenes act on
// the saved acceptance and the sign-in as they start.
class StartScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    void launch() {
        SceneManager::LoadScene(GameScenes::First());
        frames(3);
    }
    // A player who accepted the privacy policy before and is signed in.
    void returningPlayer() {
        PlayerPrefs::SetInt("gameCount", 1);
        signIn();
    }

    // Falls back to a search of the scene because the manager object can exist before
    // GameManager::instance is set: the offline test finds it this way while the instance is still
    // null. Returns null until the menu scene is there.
    static GameManager* manager() {
        if (GameManager::instance) return GameManager::instance.get();
        return Object::FindObjectOfType<GameManager>(true);
    }
    // A null reference reads as not shown, so EXPECT_FALSE(shown(x)) also passes when x does not
    // exist. An active object under an inactive parent counts as hidden too.
    static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    // Judges the menu by its first item alone. Every step towards that item is guarded, so waitFor
    // can poll this before the manager exists.
    static bool menuOpen() {
        GameManager* gm = manager();
        return gm && !gm->mainMenuItems.empty() && shown(gm->mainMenuItems.front());
    }
    // The limit is counted in frames at 60 to the second: waitFor(menuOpen, 10) runs at most 600
    // frames, and fewer as soon as the condition holds.
    bool waitFor(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        // Looks once more after the last frame, since the loop tests the condition before it
        // advances; a condition met by that final frame still counts.
        return done();
    }

    // A tap on a panel's button, through the input layer, at its centre.
    void tap(GameObject* panel, const char* buttonName) {
        Transform* button = panel->transform()->Find("Panel")->Find(buttonName);
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed but
        // carries on after the tap() call.
        ASSERT_NE(button, nullptr) << buttonName;
        Vector3 at = RectTransform::Of(button->gameObject())->position();
        ScriptedInput::Press({at.x, at.y});
        // The press is held over two frames so that press and release arrive in different frames;
        // the two frames after the release let the button's action show before the caller checks
        // it.
        frames(2);
        ScriptedInput::Release({at.x, at.y});
        frames(2);
    }

    // Reads the file itself rather than asking PlayerPrefs, whose answer would not show whether a
    // value had been written out. A file that is not there gives an empty string.
    std::string prefsOnDisk() const {
        std::ifstream in(dataFolder() / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The group names both the collection and the document, so "general" reads
    // users/<id>/general/general. A failed read and a missing document both come back as an empty
    // map.
    FieldMap userRecord(const std::string& group) {
        std::string id = CloudAuth::DefaultInstance().CurrentUserId();
        auto read = CloudStore::DefaultInstance().Document("users/" + id + "/" + group + "/" + group).GetSnapshotAsync();
        // The read is asynchronous; its result may be looked at only after the store has settled.
        settle();
        return read.IsSucceeded() && read.Result().Exists() ? read.Result().ToDictionary() : FieldMap{};
    }

};

TEST_F(StartScenario, a_first_run_signs_in_accepts_the_privacy_policy_and_reaches_the_menu) {
    launch();
    EXPECT_STREQ(SceneManager::GetActiveScene().name().c_str(), StartScene::Name);
    EXPECT_FALSE(CloudAuth::DefaultInstance().CurrentUserId().empty()) << "signed in anonymously";
    GameObject* privacy = GameObject::Find("PrivacyPolicyPanel");
    ASSERT_NE(privacy, nullptr) << "the privacy policy waits for the player";
    // The manager comes with the menu scene, so finding none shows that the scene has not been
    // loaded behind the panel.
    EXPECT_EQ(manager(), nullptr) << "the menu waits for the acceptance";

    tap(privacy, "AcceptButton");
    frames(3);
    EXPECT_STREQ(SceneManager::GetActiveScene().name().c_str(), MainMenuScene::Name);
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 1);
    EXPECT_NE(prefsOnDisk().find("gameCount"), std::string::npos) << "accepting is saved at once";
    GameManager* gm = manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(shown(gm->privacyPolicyPanel)) << "accepted once is enough";
    EXPECT_NE(Object::FindObjectOfType<FireBaseInit>(), nullptr) << "the sign-in stays for the run";

    ASSERT_TRUE(waitFor(menuOpen, 10)) << "start-up ends with the main menu";
    EXPECT_TRUE(shown(gm->managers));
    EXPECT_FALSE(shown(gm->errorPanel));
    // The new player's record is in the store.
    FieldMap general = userRecord("general");
    // The fields are checked with contains before general["life"] is used below, because
    // operator[] on a map adds a missing key and would hide its absence.
    EXPECT_TRUE(general.contains("coin"));
    EXPECT_TRUE(general.contains("life"));
    // Raising the event returns the running game's count of lives; the next check compares the
    // stored count with the same 5, so memory and store must agree.
    EXPECT_EQ(TimeManager::onCurrentLife.raise(), 5) << "a new player starts with full lives";
    EXPECT_EQ(general["life"], FieldValue(5));
}

TEST_F(StartScenario, a_returning_player_goes_straight_to_the_menu) {
    returningPlayer();
    launch();
    frames(3);
    EXPECT_STREQ(SceneManager::GetActiveScene().name().c_str(), MainMenuScene::Name);
    EXPECT_EQ(log.count(LogType::Info, "User signed in successfully"), 0) << "no second sign-in";
    EXPECT_FALSE(shown(manager()->privacyPolicyPanel));
    EXPECT_TRUE(waitFor(menuOpen, 10));
}

// Pins: one undecodable document of the player's record failed the start's
// read, so "We could not reach our servers" came up at every start, for good.
TEST_F(StartScenario, with_an_undecodable_document_in_the_record_the_menu_still_opens) {
    returningPlayer();
    const std::string id = CloudAuth::DefaultInstance().CurrentUserId();
    (void)CloudStore::DefaultInstance().Document("users/" + id + "/general/general").MergeAsync({{"coin", 4321}});
    // The document has to be in the database before the SQL runs: an UPDATE that matches no row
    // changes nothing, and the start would then meet no damaged document.
    settle();
    // The replacement is well-formed JSON, but a bare 5 is not how the store encodes a field, so
    // decoding fails and the document goes to quarantine.
    ASSERT_TRUE(Ostrel::Testing::runSql(storeFile(), "UPDATE documents SET fields = '{\"coin\":5}' WHERE id = 'general'"));

    launch();
    EXPECT_TRUE(waitFor(menuOpen, 10));
    EXPECT_FALSE(shown(manager()->serverPanel));
    EXPECT_EQ(log.count(LogType::Error, "moved to the quarantine"), 1);
    EXPECT_FALSE(userRecord("general").empty()) << "the game's defaults took the document's place";
}

TEST_F(StartScenario, offline_the_network_panel_holds_the_start_until_the_connection_is_back) {
    returningPlayer();
    // Must come before launch(), so that the connectivity gate already finds the device offline at
    // its first look.
    Reachability::SetOffline(true);
    launch();
    frames(3);
    GameManager* gm = manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    EXPECT_TRUE(shown(gm->networkPanel));
    EXPECT_FALSE(shown(gm->serverPanel));
    EXPECT_FALSE(shown(gm->backendHolder));

    seconds(6);
    EXPECT_TRUE(shown(gm->networkPanel)) << "still offline";
    Reachability::SetOffline(false);
    // Allows the gate 5.5 seconds to notice the connection by itself; nothing is tapped in
    // between.
    seconds(5.5);
    EXPECT_FALSE(shown(gm->networkPanel));
    // The manager that waited behind the gate is the one that takes over, not a fresh copy.
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_TRUE(shown(gm->backendHolder));
    EXPECT_TRUE(waitFor(menuOpen, 10));
}

TEST_F(StartScenario, the_player_closes_the_server_message) {
    returningPlayer();
    launch();
    ASSERT_TRUE(waitFor(menuOpen, 10));
    GameManager* gm = manager();
    // Raises the message directly, after start-up has finished, so the test covers only the panel
    // and its button and needs no failing store.
    gm->TryErrorPanel(true, ErrorType::Server);
    frames(1);
    ASSERT_TRUE(shown(gm->serverPanel));
    tap(gm->serverPanel.get(), "OkButton");
    EXPECT_FALSE(shown(gm->serverPanel));
    EXPECT_FALSE(shown(gm->errorPanel));
}

TEST_F(StartScenario, loading_the_menu_again_keeps_one_manager_with_its_canvas) {
    returningPlayer();
    launch();
    ASSERT_TRUE(waitFor(menuOpen, 10));
    // Taken before the reload, so the pointer comparison below can tell the surviving manager from
    // one that the second load brings along.
    GameManager* first = manager();
    SceneManager::LoadScene(MainMenuScene::Name);
    frames(4);
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(Object::FindObjectsOfType<GameManager>(true).size(), 1u);
    int canvases = 0, holders = 0;
    // Walks every live object instead of using Find, which returns a single match and could not
    // reveal a second canvas or holder.
    for (GameObject* go : engine.liveObjects()) {
        if (go->name() == "GameManagerCanvas") ++canvases;
        if (go->name() == "AreaHolder") ++holders;
    }
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(holders, 1);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr) << "the new scene has its own camera";
}

// Counts presses only, not releases, so one press and release by pressCentre adds at most 1.
struct PressCounter : Component, PointerPressListener {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

// A collider in the world under a panel hears nothing while the panel takes
// the press, and hears the press once the panel is gone.
TEST_F(StartScenario, a_press_the_interface_takes_never_reaches_the_world) {
    // No returningPlayer() here: a first run is what puts the privacy panel over the screen.
    launch();
    GameObject* privacy = GameObject::Find("PrivacyPolicyPanel");
    ASSERT_NE(privacy, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Turns the very screen point that pressCentre uses into world coordinates, so the target lies
    // exactly under the press; its depth is then set to 0.
    Vector3 centre = camera->ScreenToWorldPoint({540, 960, 0});
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({centre.x, centre.y, 0});
    target->AddComponent<CircleCollider2D>()->setRadius(1.0f);
    auto* counter = target->AddComponent<PressCounter>();

    auto pressCentre = [&] {
        ScriptedInput::Press({540, 960});
        frames(2);
        ScriptedInput::Release({540, 960});
        frames(2);
    };
    pressCentre();
    EXPECT_EQ(counter->downs, 0);
    // The second press is the control: it proves that the target can be hit at all, without which
    // the zero above could merely mean a misplaced collider.
    privacy->SetActive(false);
    frames(1);
    pressCentre();
    EXPECT_EQ(counter->downs, 1);
}

} // namespace
