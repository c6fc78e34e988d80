// The game manager: the start gate offline and online, the privacy gate, the
// persistent objects and the second copy, the error panel service and the
// administrator tools.

#include "foundation/GameManager.h"

#include "backend/AdminManager.h"
#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "events/DailySpinEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using Ostrel::Admin::AdminManager;
using Ostrel::Enums::ErrorType;
using Ostrel::GameManager::GameManager;
using Ostrel::Level::LevelManager;
using Ostrel::Platform::DataFolder;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::NextFrame;
using Ostrel::Platform::PlayerPrefs;
using Ostrel::Platform::Reachability;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Routine;
using Ostrel::Platform::SceneManager;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::TempFolder;
using Ostrel::UserInterface::UIManager;

namespace {

// One copy of the menu scene's manager object with everything it references.
struct Rig {
    // Ref handles rather than plain pointers, because a Ref tests false once its object is
    // destroyed. That lets a test ask about objects after a scene load has removed them, and a Rig
    // can be copied freely.
    Ref<GameObject> root, canvas, privacy, errorPanel, network, server, noInternet;
    Ref<GameObject> managers, backend, areaHolder, levelTreeMap, menuItem;
    Ref<GameManager> manager;
};

class GameManagerTest : public EngineTest {
protected:
    GameManagerTest() : data_("ostrel-gm") {
        // The folder is set before the reset, so preferences dropped from memory are read again
        // from this test's own empty folder and not from the one used before.
        DataFolder::Set(data_.path());
        PlayerPrefs::Reset();
        Reachability::SetOffline(false);
        // The instance is static. Left over from an earlier test, it would make the next manager
        // see itself as a second copy and destroy its objects.
        GameManager::instance = nullptr;
        // The builder runs at each load of the scene, so loading it twice gives two rigs, as it
        // does in the game when the player returns to the menu.
        SceneManager::RegisterScene("MainMenu", [this] { rigs.push_back(buildRig()); });
    }
    // Puts the shared static state back while the temporary folder still exists; data_ is a member
    // and is removed after this body has finished.
    ~GameManagerTest() override {
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
        PlayerPrefs::Reset();
        DataFolder::Set({});
    }

    // Loads the menu scene and lets its manager run its start step.
    Rig loadMenu() {
        // The returned rig is the newest one, copied out of the list, so it stays usable when a
        // later load makes the list grow. The two frames let the load and the manager's start step
        // happen first.
        SceneManager::LoadScene("MainMenu");
        driver.advance(2);
        return rigs.back();
    }

    // Sets the object's own flag, which is what activeSelf reports. A panel can therefore read as
    // active while its parent is hidden, and the tests check frame and panels separately.
    static Ref<GameObject> child(GameObject* parent, const char* name, bool active) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->SetActive(active);
        return go;
    }

    // The panels and the menu item start hidden, while the managers and the backend start active,
    // so each test can tell what the manager switched on or off itself. The canvas, the area
    // holder and the level tree map are root objects and do not travel with the manager's object;
    // keeping it across a scene load does not keep them.
    static Rig buildRig() {
        Rig r;
        GameObject* root = GameObject::Create("GameManager");
        r.root = root;
        GameObject* canvas = GameObject::Create("GameManagerCanvas");
        r.canvas = canvas;
        r.privacy = child(canvas, "PrivacyPolicyPanel", false);
        r.errorPanel = child(canvas, "ErrorPanel", false);
        r.network = child(r.errorPanel.get(), "NetworkPanel", false);
        r.server = child(r.errorPanel.get(), "ServerPanel", false);
        r.noInternet = child(r.errorPanel.get(), "NoInternetPanel", false);
        // The holders ride on the manager's object, as in the scene.
        r.managers = GameObject::Create("Managers", root->transform());
        r.backend = GameObject::Create("Backend", root->transform());
        r.areaHolder = GameObject::Create("AreaHolder");
        r.levelTreeMap = GameObject::Create("LevelTreeMap");
        r.menuItem = GameObject::Create("MenuItem");
        r.menuItem->SetActive(false);

        // The component exists before its references are set. That works because they are filled
        // in within this same call, ahead of the frame in which the start step reads them.
        GameManager* m = root->AddComponent<GameManager>();
        m->managers = r.managers;
        m->backendHolder = r.backend;
        m->areaHolder = r.areaHolder;
        m->levelTreeMap = r.levelTreeMap;
        m->canvas = r.canvas;
        m->privacyPolicyPanel = r.privacy;
        m->errorPanel = r.errorPanel;
        m->networkPanel = r.network;
        m->serverPanel = r.server;
        m->noInternetPanel = r.noInternet;
        m->mainMenuItems = {r.menuItem};
        r.manager = m;
        return r;
    }

    // Each run of the reachability poll writes one such line, so the count stands for the number
    // of polls since the test began. It is never set back, and tests compare it with a running
    // total.
    int checks() const { return log.count(LogType::Info, "Internet Check"); }

    std::vector<Rig> rigs;

private:
    TempFolder data_;
};

// ===== Start gate =====

TEST_F(GameManagerTest, OfflineStartRetriesEveryFiveSecondsUntilOnline) {
    // Has to come before the load, because the manager looks at reachability in its first start
    // step.
    Reachability::SetOffline(true);
    Rig r = loadMenu();
    driver.advance(1);

    // Held back: network panel up, backend and managers off, no instance.
    EXPECT_TRUE(r.errorPanel->activeSelf());
    EXPECT_TRUE(r.network->activeSelf());
    EXPECT_FALSE(r.backend->activeSelf());
    EXPECT_FALSE(r.managers->activeSelf());
    EXPECT_FALSE(GameManager::instance);
    // Invocations are looked up by name, so this string must match the manager's spelling letter
    // for letter.
    EXPECT_TRUE(r.manager->IsInvoking("StartGameMaanger"));
    EXPECT_EQ(checks(), 1); // the poll checks at once

    // The retried start step finds the panel open and starts no second poll.
    driver.advanceSeconds(5.5);
    EXPECT_EQ(checks(), 2);
    EXPECT_FALSE(GameManager::instance);
    driver.advanceSeconds(5.0);
    EXPECT_EQ(checks(), 3);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(r.backend->activeSelf());

    // Online: the next start step passes and the next poll closes the panels.
    Reachability::SetOffline(false);
    driver.advanceSeconds(5.0);
    EXPECT_EQ(GameManager::instance, r.manager);
    EXPECT_TRUE(r.backend->activeSelf());
    EXPECT_FALSE(r.errorPanel->activeSelf());
    EXPECT_FALSE(r.network->activeSelf());
    EXPECT_FALSE(r.manager->IsInvoking("StartGameMaanger"));
    EXPECT_FALSE(r.manager->IsInvoking("CheckInternetConnection"));
    const int settled = checks();
    // Twenty seconds would hold four more checks if the poll were still running.
    driver.advanceSeconds(20.0);
    EXPECT_EQ(checks(), settled);
}

TEST_F(GameManagerTest, OnlineStartKeepsItsObjectsAcrossSceneLoads) {
    // An empty scene, so whatever exists after the load was carried over.
    SceneManager::RegisterScene("GameScene", [] {});
    Rig r = loadMenu();
    // Asserted because the instance is dereferenced further down.
    ASSERT_EQ(GameManager::instance, r.manager);
    EXPECT_TRUE(r.backend->activeSelf());
    EXPECT_FALSE(r.managers->activeSelf()); // waits for the user record
    EXPECT_FALSE(r.errorPanel->activeSelf());

    // The control object: it shows that a load really destroys what nobody keeps, without which
    // the survivors below would prove nothing.
    Ref<GameObject> bystander = GameObject::Create("SceneObject");
    SceneManager::LoadScene("GameScene");
    driver.advance(2);
    EXPECT_FALSE(bystander);
    EXPECT_TRUE(r.root);
    EXPECT_TRUE(r.canvas);
    EXPECT_TRUE(r.areaHolder);
    EXPECT_TRUE(r.levelTreeMap);
    EXPECT_EQ(GameManager::instance, r.manager);

    // Called through the static instance, as other code would, to show that its references still
    // work after the load.
    GameManager::instance->SetAreas(false);
    EXPECT_FALSE(r.areaHolder->activeSelf());
    GameManager::instance->SetAreas(true);
    EXPECT_TRUE(r.areaHolder->activeSelf());
}

TEST_F(GameManagerTest, SecondManagerHandsBackToTheMenuAndDestroysItsCopies) {
    Rig first = loadMenu();
    ASSERT_EQ(GameManager::instance, first.manager);

    // The spies are attached after the first load, so they count what the second manager raises
    // and nothing from the first start.
    EventSpy gameMenu(UIManager::onGameMenu);
    EventSpy mainMenu(UIManager::onMainMenu);
    Rig second = loadMenu();
    // One more frame, so that the destruction of the second copy has taken effect before the
    // handles are read.
    driver.advance(1);

    EXPECT_FALSE(second.root);
    EXPECT_FALSE(second.canvas);
    EXPECT_FALSE(second.areaHolder);
    EXPECT_FALSE(second.levelTreeMap);
    EXPECT_TRUE(first.root);
    EXPECT_TRUE(first.canvas);
    EXPECT_TRUE(first.areaHolder);
    EXPECT_TRUE(first.levelTreeMap);
    EXPECT_EQ(GameManager::instance, first.manager);
    ASSERT_EQ(gameMenu.count(), 1u);
    EXPECT_FALSE(std::get<0>(gameMenu.last()));
    ASSERT_EQ(mainMenu.count(), 1u);
    EXPECT_TRUE(std::get<0>(mainMenu.last()));

    // Only the first manager still listens.
    GameManager::OnSetManagers.raise();
    EXPECT_TRUE(first.managers->activeSelf());
}

// ===== Privacy gate =====

TEST_F(GameManagerTest, PrivacyPanelShowsWhileGameCountIsZero) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        bool shown;
    };
    const Case cases[] = {
        {"missing key", false, 0, true},
        {"stored 0", true, 0, true},
        {"stored 3", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving and then resetting sends the value through the disk, so the manager has to load
        // it as it would after a restart. For the missing key an empty store is saved.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("gameCount", c.value);
        PlayerPrefs::Save();
        PlayerPrefs::Reset();
        // The rig of the previous case is kept across scene loads and still exists. Clearing the
        // instance makes the next manager a first one again, and clearing the list drops the
        // handles without destroying anything.
        GameManager::instance = nullptr;
        rigs.clear();

        Rig r = loadMenu();
        EXPECT_EQ(r.privacy->activeSelf(), c.shown);
        EXPECT_EQ(r.manager->_gameCount, c.value);
        // A missing key is created as 0, on disk.
        PlayerPrefs::Reset();
        // Checked separately from the value, because a count of 0 could also be the default for a
        // key that was never written.
        ASSERT_TRUE(PlayerPrefs::HasKey("gameCount"));
        EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), c.value);
    }
}

TEST_F(GameManagerTest, AcceptingThePrivacyPolicyCountsAndSaves) {
    Rig r = loadMenu();
    ASSERT_TRUE(r.privacy->activeSelf());
    r.manager->AgreePrivacyPolicy();
    EXPECT_FALSE(r.privacy->activeSelf());
    PlayerPrefs::Reset();
    // The count goes from 0 to 1. The default of -1 would show up if nothing had reached the disk.
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount", -1), 1);

    // The next start does not ask again.
    GameManager::instance = nullptr;
    Rig again = loadMenu();
    EXPECT_FALSE(again.privacy->activeSelf());
}

// ===== Start-up chain =====

TEST_F(GameManagerTest, StartMenuOpensTheMenuEveryTimeItIsRaised) {
    Rig r = loadMenu();
    EventSpy curtain(UIManager::OnSceneLoadPanel);
    EventSpy spin(DailySpinEvents::OnCheckSpinAvailability);
    for (int i = 1; i <= 2; ++i) {
        GameManager::OnStartMenu.raise();
        EXPECT_TRUE(r.menuItem->activeSelf());
        // Asserted before last() is used, which needs at least one recorded call.
        ASSERT_EQ(curtain.count(), static_cast<std::size_t>(i));
        EXPECT_EQ(curtain.last(), std::make_tuple(false, false));
        ASSERT_EQ(spin.count(), static_cast<std::size_t>(i));
        EXPECT_FALSE(std::get<0>(spin.last()));
        // Hidden again so that the second raise has something to show; otherwise the item would
        // simply have stayed visible.
        r.menuItem->SetActive(false);
    }
    // The level tree map follows the menu side.
    GameManager::OnSetLevelTreeMap.raise(false);
    EXPECT_FALSE(r.levelTreeMap->activeSelf());
    GameManager::OnSetLevelTreeMap.raise(true);
    EXPECT_TRUE(r.levelTreeMap->activeSelf());
}

// ===== Error panel service =====

TEST_F(GameManagerTest, ErrorPanelServiceTable) {
    struct Case {
        bool value;
        ErrorType type;
        bool frame, network, server, noInternet, poll;
    };
    // Opening shows the frame and the one panel asked for. The poll belongs to the two connection
    // errors and not to the server panel, since a working connection says nothing about the
    // server. Closing clears everything whatever type is passed, which is why the three closing
    // rows expect the same result.
    const Case cases[] = {
        {true, ErrorType::Network, true, true, false, false, true},
        {true, ErrorType::NoInternet, true, false, false, true, true},
        {true, ErrorType::Server, true, false, true, false, false},
        {false, ErrorType::Network, false, false, false, false, false},
        {false, ErrorType::Server, false, false, false, false, false},
        {false, ErrorType::NoInternet, false, false, false, false, false},
    };
    Rig r = loadMenu();
    // Set after the load so the start gate passes, and kept offline so that a poll cannot close a
    // panel under test.
    Reachability::SetOffline(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " type " << static_cast<int>(c.type));
        // A closed state, or every panel open for the closing rows.
        r.manager->TryErrorPanel(false, ErrorType::Network);
        if (!c.value) {
            r.manager->TryErrorPanel(true, ErrorType::Network);
            r.manager->TryErrorPanel(true, ErrorType::Server);
            r.manager->TryErrorPanel(true, ErrorType::NoInternet);
        }
        r.manager->TryErrorPanel(c.value, c.type);
        EXPECT_EQ(r.errorPanel->activeSelf(), c.frame);
        EXPECT_EQ(r.network->activeSelf(), c.network);
        EXPECT_EQ(r.server->activeSelf(), c.server);
        EXPECT_EQ(r.noInternet->activeSelf(), c.noInternet);
        // Read without advancing a frame: starting and stopping the poll shows at once in the
        // invocation list.
        EXPECT_EQ(r.manager->IsInvoking("CheckInternetConnection"), c.poll);
    }
}

TEST_F(GameManagerTest, ReachabilityPollRunsOncePerOpenPanelAndClosesWhenOnline) {
    Rig r = loadMenu();
    Reachability::SetOffline(true);
    // The server panel is opened first and starts no poll. The network panel then starts one even
    // though the frame is already visible.
    r.manager->TryErrorPanel(true, ErrorType::Server);
    r.manager->TryErrorPanel(true, ErrorType::Network);
    driver.advance(1);
    ASSERT_EQ(checks(), 1);

    // Asking again while it is open restarts nothing.
    r.manager->TryErrorPanel(true, ErrorType::Network);
    // A restarted poll would check again at once and raise the count to 2. Staying at 1 until the
    // five seconds are up shows that the first schedule was left alone.
    driver.advanceSeconds(4.5);
    EXPECT_EQ(checks(), 1);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(checks(), 2);
    driver.advanceSeconds(5.0);
    EXPECT_EQ(checks(), 3);
    EXPECT_TRUE(r.network->activeSelf());

    Reachability::SetOffline(false);
    // Brings the clock to about 15.5 seconds, just past the fourth check, which is the first to
    // find a connection.
    driver.advanceSeconds(5.0);
    EXPECT_EQ(checks(), 4);
    // The server panel keeps its own state, and the frame it is seen in.
    EXPECT_TRUE(r.errorPanel->activeSelf());
    EXPECT_FALSE(r.network->activeSelf());
    EXPECT_TRUE(r.server->activeSelf());
    EXPECT_FALSE(r.manager->IsInvoking("CheckInternetConnection"));
    driver.advanceSeconds(20.0);
    EXPECT_EQ(checks(), 4);
}

// ===== Administrator tools =====

// A data layer that answers each write one frame later, failing the fields
// it is told to fail.
class FakeStore {
public:
    struct Write {
        std::string field; // "group/field"
        FieldValue value;
    };
    // Takes the place of the real data layer by answering its event. The handler is registered
    // under this object's address, which the destructor uses to remove it; otherwise the static
    // event would keep a pointer to a dead store.
    FakeStore() {
        DataBaseManager::OnUpdateUserField.attach(
            this, [this](std::string group, std::string field, FieldValue value, std::function<void(bool)> done) {
                std::string key = group + "/" + field;
                // Recorded when the event is raised, before any answer, so a test can count the
                // writes straight after the call that made them. Refused writes are recorded too.
                writes.push_back({key, value});
                // Whether the write fails is settled here and not when the answer goes out, so
                // `failing` has to be filled before the tool under test is called.
                return Answer(std::move(done), !failing.contains(key));
            });
    }
    ~FakeStore() { DataBaseManager::OnUpdateUserField.detachAll(this); }

    // In the order in which the writes were raised; the reset test compares them by index.
    std::vector<Write> writes;
    std::set<std::string> failing;

private:
    // Static and with its parameters by value, because the coroutine outlives the call. What it
    // needs lives in its own frame, and it never touches the store after the wait.
    static Routine Answer(std::function<void(bool)> done, bool ok) {
        co_await NextFrame{};
        // An empty std::function throws when called, so a write without a callback is passed over.
        if (done) done(ok);
    }
};

class GameManagerAdminTest : public GameManagerTest {
protected:
    void setAdmin(bool admin) {
        // Detaches first so that a second call replaces the answer instead of adding another
        // handler. Until the first call nobody answers the question at all.
        AdminManager::OnIsSignedInAdmin.detachAll(this);
        // Copies the flag into the lambda, since the parameter is gone by the time the event is
        // raised.
        AdminManager::OnIsSignedInAdmin.attach(this, [admin] { return admin; });
    }
    ~GameManagerAdminTest() override { AdminManager::OnIsSignedInAdmin.detachAll(this); }

    FakeStore store;
};

TEST_F(GameManagerAdminTest, ToolsWriteNothingForNonAdministrators) {
    Rig r = loadMenu();
    EventSpy reset(GameManager::OnResetData);
    EventSpy maxLife(TimeManager::OnUpdateMaxLife);
    // The unanswered case has to run first, because setAdmin attaches a handler that stays until
    // the end of the test. Both cases must count as a refusal.
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "answered no" : "nobody answers");
        if (attached) setAdmin(false);
        r.manager->ResetData();
        r.manager->TestLevel();
        driver.advance(2);
        EXPECT_TRUE(store.writes.empty());
        EXPECT_EQ(reset.count(), 0u);
        EXPECT_EQ(maxLife.count(), 0u);
    }
    // Two tools in two passes make at least four warnings.
    EXPECT_GE(log.count(LogType::Warning, "not an administrator"), 4);
}

TEST_F(GameManagerAdminTest, ResetWritesEveryFieldAndOwnersHoldTheWrittenValues) {
    Rig r = loadMenu();
    setAdmin(true);
    // One write out of the fourteen is made to fail, to show that it holds back its own follow-up
    // and leaves the others alone.
    store.failing = {"general/coin"};
    std::vector<std::string> order;
    GameManager::OnResetData.attach(this, [&] { order.push_back("reset"); });
    EventSpy maxLife(TimeManager::OnUpdateMaxLife);
    EventSpy level(LevelManager::OnResetLevelData);
    EventSpy coin(UIManager::OnCoinText);
    EventSpy star(UIManager::OnStarText);
    EventSpy held(GameManager::OnResetValue);

    r.manager->ResetData();
    order.push_back(std::to_string(store.writes.size()) + " writes");
    ASSERT_EQ(order.front(), "reset"); // the owners reset before any write
    ASSERT_EQ(maxLife.count(), 1u);
    EXPECT_EQ(std::get<0>(maxLife.last()), 5);

    // The table fixes names, values and order at once. The first entry is the level, and the life
    // of 5 matches the maximum raised above. The last entry is text, so the values must be
    // compared as FieldValue and not as numbers.
    const std::vector<std::pair<std::string, FieldValue>> expected = {
        {"general/uml", 0},       {"spin/uskc", 1},       {"general/coin", 2000},  {"general/star", 0},
        {"booster/ubbc", 3},      {"booster/ubc", 3},     {"booster/urc", 3},      {"joker/uhc", 3},
        {"joker/uvrc", 3},        {"joker/uhrc", 3},      {"joker/ushufflec", 3},  {"joker/usc", 3},
        {"general/life", 5},      {"general/ap", "00-1000000000"},
    };
    // Asserted because the loop below indexes both lists with the same counter.
    ASSERT_EQ(store.writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(store.writes[i].field, expected[i].first);
        EXPECT_EQ(store.writes[i].value, expected[i].second) << expected[i].first;
    }

    // The writes finish across the scene reload.
    driver.advance(3);
    // The reset reloads the menu. The same manager must still be in charge, as the callbacks of
    // the pending writes belong to it.
    EXPECT_EQ(GameManager::instance, r.manager);
    ASSERT_EQ(level.count(), 1u);
    // 0 is the value written to general/uml.
    EXPECT_EQ(std::get<0>(level.last()), 0);
    EXPECT_EQ(coin.count(), 0u); // its write failed
    EXPECT_EQ(log.count(LogType::Error, "Failed to update General Coin"), 1);
    ASSERT_EQ(star.count(), 1u);
    EXPECT_EQ(std::get<0>(star.last()), 0);

    // Every value that reached the store reaches its owner; the failed one does not.
    ASSERT_EQ(held.count(), expected.size() - 1);
    for (const auto& [group, field, value] : held.calls()) {
        const std::string key = group + "/" + field;
        EXPECT_NE(key, "general/coin");
        // Looked up by key, so the order in which the answers reach the owners does not matter
        // here.
        auto it = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == key; });
        ASSERT_NE(it, expected.end()) << key;
        EXPECT_EQ(value, it->second) << key;
    }
    // The handler refers to the local `order`, so it has to go before that list does.
    GameManager::OnResetData.detachAll(this);
}

TEST_F(GameManagerAdminTest, TestLevelSetsLevelFiftyFiveOnlyWhenTheWriteSucceeds) {
    Rig r = loadMenu();
    setAdmin(true);
    EventSpy level(LevelManager::OnResetLevelData);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "accepted" : "refused");
        store.writes.clear();
        // Both passes share one store and one manager, so the writes and the refusals of the last
        // pass are cleared first.
        store.failing.clear();
        if (!ok) store.failing.insert("general/uml");
        const std::size_t before = level.count();
        r.manager->TestLevel();
        ASSERT_EQ(store.writes.size(), 1u);
        EXPECT_EQ(store.writes[0].field, "general/uml");
        EXPECT_EQ(store.writes[0].value, FieldValue(55));
        // The answer comes a frame after the write, so the level event cannot be judged before
        // this.
        driver.advance(2);
        // Measured against the count before the call: the accepted pass takes it from 0 to 1, and
        // the refused one leaves it at 1.
        EXPECT_EQ(level.count(), before + (ok ? 1 : 0));
        if (ok) EXPECT_EQ(std::get<0>(level.last()), 55);
    }
    // One error over both passes, so the accepted write logged none.
    EXPECT_EQ(log.count(LogType::Error, "Failed to update level data"), 1);
}

} // namespace
