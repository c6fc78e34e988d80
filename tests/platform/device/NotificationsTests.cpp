/*
 * Checks when Notifications asks for permission, remembers the answer and lets a message through,
 * using a temporary data folder and lambdas in place of the real prompt and poster. The fixture
 * clears the static state around each test, so what survives a restart() must come from the
 * folder. Answers travel through the MainThread queue, which is why request() drains it before it
 * reads the result.
 */
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "support/LogCapture.h"
#include "platform/device/Notifications.h"
#include "support/TempFolder.h"
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::TempFolder;

namespace {

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::Set(folder.path());
        Notifications::ResetForTests();
        MainThread::Clear();
        Notifications::SetPromptForTests([this] {
            ++prompts;
            return answer;
        });
        // Each accepted message becomes one string, channel id, title and text joined by bars, so
        // a test can compare the whole list at once.
        Notifications::SetPosterForTests([this](const LocalNotification& n, const NotificationChannel& c) {
            shown.push_back(c.id + "|" + n.title + "|" + n.text);
            return true;
        });
    }
    void TearDown() override {
        // The lambdas installed in SetUp capture this, so the static state is reset here, while
        // the fixture object still exists.
        Notifications::ResetForTests();
        MainThread::Clear();
    }

    // A new run of the game: nothing in memory, the data folder as it was.
    void restart() {
        // Only the prompt is put back after the reset. A test that expects posts to reach shown
        // after a restart has to install the poster again itself.
        Notifications::ResetForTests();
        Notifications::SetPromptForTests([this] {
            ++prompts;
            return answer;
        });
    }

    NotificationPermission request() {
        auto task = Notifications::RequestPermission();
        EXPECT_FALSE(task.IsCompleted());   // never answered inside the call
        MainThread::Drain();
        EXPECT_TRUE(task.IsSucceeded());
        return task.Result();
    }

    TempFolder folder;
    LogCapture log;
    int prompts = 0;
    // The prompt lambda reads this when it runs, so a test can change the answer without
    // installing a new prompt.
    bool answer = true;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(NotificationsTest, ThePlayerIsAskedOnceAndTheAnswerIsKeptAcrossRuns) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        // Without this the second pass would start with the answer stored by the first, and
        // Permission() would not be NotAsked.
        std::filesystem::remove(folder / "notifications.json");
        restart();
        prompts = 0;
        answer = granted;
        auto expected = granted ? NotificationPermission::Granted : NotificationPermission::Denied;

        EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotAsked);
        EXPECT_EQ(request(), expected);
        EXPECT_EQ(request(), expected);
        restart();
        answer = !granted;   // would answer otherwise, but is not asked again
        EXPECT_EQ(Notifications::Permission(), expected);
        EXPECT_EQ(request(), expected);
        EXPECT_EQ(prompts, 1);
    }
}

TEST_F(NotificationsTest, AnUnreadablePermissionFileIsReportedAndAskedAgain) {
    // The JSON stops right after the colon and cannot be parsed. That counts as no answer yet, and
    // the next request stores a readable one that the restart below finds.
    folder.write("notifications.json", "{ \"permission\": ");
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotAsked);
    EXPECT_EQ(log.count(LogType::Error), 1);
    EXPECT_EQ(request(), NotificationPermission::Granted);
    restart();
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Granted);
}

TEST_F(NotificationsTest, WithoutATestPromptTheConfiguredAnswerIsUsed) {
    // The fixture's prompt would have granted, since answer is true, so Denied can only come from
    // the configured value.
    Notifications::SetPromptForTests(nullptr);
    AppConfig::SetForTests("notifications.permissionAnswer", "denied");
    EXPECT_EQ(request(), NotificationPermission::Denied);
    AppConfig::ResetForTests();
}

TEST_F(NotificationsTest, ANotificationIsShownOnlyOnARegisteredChannelWithThePermissionGranted) {
    LocalNotification message{"Lives are full", "Come back and play!", "default_channel"};

    answer = false;
    EXPECT_EQ(request(), NotificationPermission::Denied);
    Notifications::RegisterChannel({"default_channel", "Default Channel", "Generic notifications"});
    // The channel is already registered at this point, which leaves the denied permission as the
    // only reason for the refusal.
    EXPECT_FALSE(Notifications::Post(message));   // denied: dropped, as the phone does
    EXPECT_TRUE(shown.empty());

    std::filesystem::remove(folder / "notifications.json");
    restart();
    answer = true;
    EXPECT_EQ(request(), NotificationPermission::Granted);
    EXPECT_FALSE(Notifications::Post(message));   // the restart forgot the channel
    Notifications::RegisterChannel({"default_channel", "Default Channel", "Generic notifications"});
    Notifications::SetPosterForTests([this](const LocalNotification& n, const NotificationChannel& c) {
        shown.push_back(c.id + "|" + n.title + "|" + n.text);
        return true;
    });
    EXPECT_TRUE(Notifications::Post(message));
    EXPECT_EQ(shown, (std::vector<std::string>{"default_channel|Lives are full|Come back and play!"}));
    ASSERT_TRUE(Notifications::FindChannel("default_channel"));
    EXPECT_EQ(Notifications::FindChannel("default_channel")->description, "Generic notifications");
}
