// A coin write that fails in the real menu scene: the data-load overlay
// comes down once per write that raised it, and the player is told by the
// right panel: the server panel while the device is online, the no-internet
// panel while it is offline. Neither is hidden by the other's closing.

#include "MenuScenarioTest.h"
#include "events/UserManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudFailureSwitch.h"
#include "platform/device/Reachability.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Platform::CloudFailureSwitch;
using Platform::LogType;
using Platform::Reachability;

class FailedWriteScenario : public MenuScenarioTest {
protected:
    ~FailedWriteScenario() override { CloudFailureSwitch::Clear(); }

    int failures() const { return log.count(LogType::Error, "Failed to update General Coin"); }
};

TEST_F(FailedWriteScenario, TheOverlayComesDownOncePerWriteAndTheRightPanelStays) {
    struct Row {
        const char* name;
        bool online;
        int grants;
    };
    const Row rows[] = {
        {"online, one grant", true, 1},
        {"online, two grants", true, 2},
        {"offline, one grant", false, 1},
        {"offline, two grants", false, 2},
    };
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    GameManager::GameManager* gm = GameManager::GameManager::instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(gm, nullptr);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gm->TryErrorPanel(false, Enums::ErrorType::Network);
        log.clear();
        ASSERT_EQ(ui->DataLoadDepth(), 0);
        if (row.online) {
            CloudFailureSwitch::Set("internal: the store is down");
        } else {
            Reachability::SetOffline(true);
        }

        for (int i = 0; i < row.grants; ++i) User::UserManagerEvents::OnAddCoins.raise(100);
        EXPECT_EQ(ui->DataLoadDepth(), row.grants);
        EXPECT_TRUE(ui->dataLoadPanel->activeInHierarchy());

        // Each failure takes down the bracket of its own write only.
        for (int done = 1; done <= row.grants; ++done) {
            ASSERT_TRUE(waitFor([&] { return failures() == done; }, 5));
            EXPECT_EQ(ui->DataLoadDepth(), row.grants - done);
            EXPECT_EQ(ui->dataLoadPanel->activeInHierarchy(), done < row.grants);
        }

        // The panel that tells the player stays, also past the reachability poll.
        for (double wait : {0.1, 6.0}) {
            seconds(wait);
            EXPECT_TRUE(gm->errorPanel->activeInHierarchy());
            EXPECT_EQ(gm->serverPanel->activeInHierarchy(), row.online);
            EXPECT_EQ(gm->noInternetPanel->activeInHierarchy(), !row.online);
            EXPECT_FALSE(gm->networkPanel->activeInHierarchy());
            EXPECT_EQ(ui->DataLoadDepth(), 0);
        }
        EXPECT_EQ(User::UserManagerEvents::OnGetCurrentCoinCount.raise(), 2000);

        CloudFailureSwitch::Clear();
        Reachability::SetOffline(false);
        if (row.online) {
            // The player closes the server message.
            press(Under(gm->serverPanel->transform(), "OkButton"));
        } else {
            // Back online, the no-internet panel closes by itself.
            seconds(5.5);
        }
        EXPECT_FALSE(gm->errorPanel->activeInHierarchy());
        EXPECT_FALSE(gm->serverPanel->activeInHierarchy());
        EXPECT_FALSE(gm->noInternetPanel->activeInHierarchy());
    }
}

// While the device is offline, closing the server message leaves the
// network panel in view, and the poll closing the network panel once online
// leaves the server message in view.
TEST_F(FailedWriteScenario, ClosingOnePanelKeepsTheOtherInView) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    GameManager::GameManager* gm = GameManager::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);

    Reachability::SetOffline(true);
    gm->TryErrorPanel(true, Enums::ErrorType::Server);
    gm->TryErrorPanel(true, Enums::ErrorType::Network);
    frames(2);
    press(Under(gm->serverPanel->transform(), "OkButton"));
    EXPECT_FALSE(gm->serverPanel->activeInHierarchy());
    EXPECT_TRUE(gm->networkPanel->activeInHierarchy());

    gm->TryErrorPanel(true, Enums::ErrorType::Server);
    Reachability::SetOffline(false);
    seconds(5.5);
    EXPECT_FALSE(gm->networkPanel->activeInHierarchy());
    EXPECT_TRUE(gm->serverPanel->activeInHierarchy());
    EXPECT_TRUE(gm->errorPanel->activeInHierarchy());
}

} // namespace
} // namespace Ostrel::Testing
