// Sign-in at start: the first launch signs in anonymously and reaches the
// privacy gate, a later launch reuses the account, and every dead end (the
// backend unavailable, the sign-in failing) is logged and shows the server
// panel instead of leaving the start scene silent.

#include "BackendTest.h"

#include "backend/FireBaseInit.h"
#include "backend/FirstOpen.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using Ostrel::Platform::CloudAuth;
using Ostrel::Platform::CloudBackend;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::PlayerPrefs;
using Ostrel::Platform::Ref;
using Ostrel::Platform::SceneManager;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::TempFolder;

namespace {

// The start scene: the sign-in, the first-run gate and their panels.
struct StartScene {
    // These are Ref handles, not raw pointers, because the tests still look at them after the menu
    // has loaded: a handle whose object went with the start scene then tests false instead of
    // dangling.
    Ref<GameObject> root, privacyPanel, serverPanel;
    Ref<FireBaseInit> signIn;
    Ref<FirstOpen> gate;
};

class FireBaseInitTest : public BackendTest {
protected:
    // The registered "MainMenu" builds nothing and just counts, so a test can tell that the gate
    // loaded the menu, and how often, without a real menu scene.
    FireBaseInitTest() { SceneManager::RegisterScene("MainMenu", [this] { ++menuLoads; }); }

    // Wired as the scene wires it: fields first, then the objects wake.
    StartScene makeStart(bool presetStarted = false) {
        StartScene s;
        GameObject* root = GameObject::Create("Start");
        // While the object is inactive, adding a component does not start it. Were it active,
        // FireBaseInit could begin with no gate, no server panel and the default _isStart.
        root->SetActive(false);
        s.root = root;
        s.privacyPanel = child(root, "PrivacyPolicyPanel");
        s.serverPanel = child(root, "ServerPanel");
        // The sign-in gets an object of its own instead of sitting under Start, because it has to
        // outlive the menu load that takes the gate and the panels away.
        GameObject* signInObject = GameObject::Create("FireBaseInit");
        signInObject->SetActive(false);
        s.gate = root->AddComponent<FirstOpen>();
        s.gate->privacyPolicyPanel = s.privacyPanel;
        s.signIn = signInObject->AddComponent<FireBaseInit>();
        s.signIn->firstOpen = s.gate;
        s.signIn->serverPanel = s.serverPanel;
        s.signIn->_isStart = presetStarted;
        // The gate's object wakes before the sign-in's, so the sign-in never reaches a gate that
        // is still asleep.
        root->SetActive(true);
        signInObject->SetActive(true);
        return s;
    }

    int menuLoads = 0;
};

TEST_F(FireBaseInitTest, a_first_launch_signs_in_anonymously_shows_the_privacy_panel_and_keeps_the_sign_in) {
    ASSERT_FALSE(CloudAuth::DefaultInstance().CurrentUser());
    StartScene s = makeStart();
    // The sign-in answers over later frames, so the test polls for the panel. ASSERT stops here on
    // a timeout, since the checks below mean nothing without an account.
    ASSERT_TRUE(until([&] { return s.privacyPanel->activeSelf(); }, 30));

    const std::string uid = CloudAuth::DefaultInstance().CurrentUserId();
    ASSERT_EQ(uid.size(), CloudAuth::UserIdLength);
    EXPECT_TRUE(CloudAuth::DefaultInstance().CurrentUser()->isAnonymous);
    EXPECT_EQ(s.signIn->auth, &CloudAuth::DefaultInstance());
    EXPECT_EQ(log.count(LogType::Info, "Cloud backend initialized"), 1);
    EXPECT_EQ(log.count(LogType::Info, "User signed in successfully:  (" + uid + ")"), 1);
    // The fallback -1 tells a key that was never written from a stored 0. The gate has stored 0,
    // which a later launch reads as "panel shown but not accepted".
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount", -1), 0);
    EXPECT_EQ(menuLoads, 0);
    EXPECT_FALSE(s.serverPanel->activeSelf());

    // Accepting the panel is what loads the menu. The count was still 0 just above, so the single
    // load after these two frames comes from this call.
    s.gate->AgreePrivacyPolicy();
    frames(2);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(s.gate);  // gone with the start scene
    ASSERT_TRUE(s.signIn); // kept across the load
    EXPECT_EQ(s.signIn->auth->CurrentUserId(), uid);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(FireBaseInitTest, a_later_launch_reuses_the_signed_in_account_and_goes_straight_to_the_menu) {
    const std::string uid = signIn();
    // A count of 1 stands for a player who got past the panel earlier. With 0 the gate would show
    // the panel again, as the next test checks.
    PlayerPrefs::SetInt("gameCount", 1);
    PlayerPrefs::Save();

    StartScene s = makeStart();
    ASSERT_TRUE(until([&] { return menuLoads == 1; }, 30));
    EXPECT_EQ(CloudAuth::DefaultInstance().CurrentUserId(), uid);
    EXPECT_EQ(log.count(LogType::Info, "User is already signed in:  (" + uid + ")"), 1);
    // The text is given without a uid, so a fresh anonymous sign-in under whatever account would
    // be counted here too.
    EXPECT_EQ(log.count(LogType::Info, "User signed in successfully"), 0);
    EXPECT_FALSE(s.serverPanel);
    ASSERT_TRUE(s.signIn);
}

TEST_F(FireBaseInitTest, a_launch_after_an_unaccepted_panel_shows_it_again) {
    signIn();
    PlayerPrefs::SetInt("gameCount", 0);
    PlayerPrefs::Save();
    StartScene s = makeStart();
    ASSERT_TRUE(until([&] { return s.privacyPanel->activeSelf(); }, 30));
    // The panel is already up. The extra frames give a wrongly triggered menu load time to happen
    // before the count is checked.
    frames(3);
    EXPECT_EQ(menuLoads, 0);
}

TEST_F(FireBaseInitTest, dead_ends_log_an_error_and_show_the_server_panel) {
    TempFolder scratch("ostrel-backend-auth");
    struct Case {
        const char* what;
        std::filesystem::path authFolder;
        // Runs after the start-up began, before its first answer arrives.
        std::function<void(const std::filesystem::path&)> meanwhile;
        const char* errorLog;
    };
    // The first case fails at the backend itself: "a-file" is a regular file, so no folder "data"
    // can exist below it. The second starts with a usable folder, so the backend comes up and the
    // failure moves on to saving the new account.
    const std::vector<Case> cases = {
        {"the backend's data folder cannot take files", scratch.write("a-file", "x") / "data",
         [](const std::filesystem::path&) {}, "Failed to initialize the cloud backend: UnavailableOther"},
        {"the anonymous account cannot be saved", scratch / "auth",
         [](const std::filesystem::path& folder) {
             // The folder has to go first, because a file cannot be written at a path that is
             // still a directory.
             std::filesystem::remove_all(folder);
             TempFolder::WriteFile(folder, "not a folder");
         },
         "Anonymous sign-in failed: internal: the account cannot be saved"},
    };
    for (const Case& c : cases) {
        CloudBackend::SetDefault(std::make_unique<CloudBackend>(CloudBackend::Options{c.authFolder, "", store}));
        log.clear();
        menuLoads = 0;
        // Without this a "gameCount" left from earlier would make the HasKey check below fail
        // although the gate never ran.
        PlayerPrefs::DeleteAll();

        StartScene s = makeStart();
        // No frame may run between makeStart and this call. Once the account had been saved,
        // spoiling the folder would come too late to cause the error.
        c.meanwhile(c.authFolder);
        ASSERT_TRUE(until([&] { return s.serverPanel->activeSelf(); }, 30)) << c.what;
        // The error and the panel are already there. These frames would expose a second log line,
        // or a gate that still starts after the failure.
        frames(5);
        EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1) << c.what;
        EXPECT_FALSE(s.privacyPanel->activeSelf()) << c.what;
        EXPECT_FALSE(PlayerPrefs::HasKey("gameCount")) << c.what; // the gate never ran
        EXPECT_EQ(menuLoads, 0) << c.what;
        EXPECT_FALSE(CloudAuth::DefaultInstance().CurrentUser()) << c.what;
    }
}

TEST_F(FireBaseInitTest, a_component_marked_as_started_does_nothing) {
    StartScene s = makeStart(/*presetStarted=*/true);
    frames(5);
    // A null auth shows that the component stopped before it even fetched the account service, not
    // merely before signing in.
    EXPECT_EQ(s.signIn->auth, nullptr);
    EXPECT_FALSE(CloudAuth::DefaultInstance().CurrentUser());
    EXPECT_EQ(log.count(LogType::Info, "Cloud backend initialized"), 0);
    EXPECT_FALSE(s.privacyPanel->activeSelf());
}

TEST_F(FireBaseInitTest, signing_out_forgets_only_an_anonymous_user) {
    StartScene s = makeStart(/*presetStarted=*/true);
    // With _isStart preset, auth stays null, so both calls in this test also show that signing out
    // does not depend on the start-up having run.
    s.signIn->SignOutAnonymously(); // nobody signed in: nothing to do
    EXPECT_EQ(log.count(LogType::Info, "SignOutAnonymously"), 0);

    signIn();
    s.signIn->SignOutAnonymously();
    EXPECT_FALSE(CloudAuth::DefaultInstance().CurrentUser());
    EXPECT_EQ(log.count(LogType::Info, "SignOutAnonymously"), 1);
}

} // namespace
