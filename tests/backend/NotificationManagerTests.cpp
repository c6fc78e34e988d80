// Push messages as desktop notifications and the permission the settings
// panel hears: the answer of the request when it arrives and the check 1 s
// after start, messages posted only from the configured sender and only with
// a notification part, and the check still made when the backend is missing.

#include "backend/NotificationManager.h"

#include "backend/BackendTest.h"
#include "events/SettingsManagerEvents.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/core/GameObject.h"
#include "platform/device/AppConfig.h"
#include "platform/device/Notifications.h"
#include "platform/device/PushMessaging.h"
#include "support/EventSpy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Ostrel::Platform::AppConfig;
using Ostrel::Platform::CloudBackend;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LocalNotification;
using Ostrel::Platform::LogType;
using Ostrel::Platform::NotificationChannel;
using Ostrel::Platform::NotificationPermission;
using Ostrel::Platform::Notifications;
using Ostrel::Platform::PushMessage;
using Ostrel::Platform::PushMessaging;
using Ostrel::Platform::PushNotification;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::TempFolder;

namespace {

// The poster is handed references, so both parts are copied here to be checked after the call has
// returned.
struct Posted {
    LocalNotification notification;
    NotificationChannel channel;
};

class NotificationManagerTest : public BackendTest {
protected:
    NotificationManagerTest() : reports(SettingsManagerEvents::OnSetNotifacationData) {
        Notifications::ResetForTests();
        PushMessaging::ResetForTests();
        // Notifications land in a list instead of on the desktop of the machine that runs the
        // tests.
        Notifications::SetPosterForTests([this](const LocalNotification& n, const NotificationChannel& c) {
            posted.push_back({n, c});
            return true;
        });
        // The prompt reads the answer at the moment it is asked, so a test may change it after
        // this setup.
        Notifications::SetPromptForTests([this] {
            ++prompts;
            return answer;
        });
    }
    // The poster and the prompt are static hooks that hold this fixture's address. They must be
    // taken out before it goes, or a later notification would call into a destroyed object.
    ~NotificationManagerTest() override {
        Notifications::ResetForTests();
        PushMessaging::ResetForTests();
        AppConfig::ResetForTests();
    }

    void make() { GameObject::Create("NotificationManager")->AddComponent<NotificationManager>(); }
    // Lists what the panel heard, in order: 1 for granted, 0 for not granted.
    std::vector<int> reported() const {
        std::vector<int> out;
        for (const auto& call : reports.calls()) out.push_back(std::get<0>(call));
        return out;
    }
    // The data part is always filled in, so a "data only" message differs from a full one in
    // nothing but the absent notification.
    static PushMessage message(std::string from, std::optional<PushNotification> notification) {
        PushMessage m;
        m.from = std::move(from);
        m.messageId = "m1";
        m.data = {{"kind", "news"}};
        m.notification = std::move(notification);
        return m;
    }

    bool answer = true;
    int prompts = 0;
    std::vector<Posted> posted;
    EventSpy<SettingsManagerEvents::GameSetNotifacationData> reports;
};

TEST_F(NotificationManagerTest, ThePanelHearsThePermissionWhenAnsweredAndAtOneSecond) {
    struct Case {
        const char* what;
        std::optional<bool> storedAnswer; // empty: never asked before
        bool answer;
        int prompts;
        std::vector<int> beforeOneSecond;
        std::vector<int> afterOneSecond;
        const char* checkLog;
    };
    // In {1, 1} the first value comes from the request's answer and the second from the check at
    // one second. "Denied before" pairs a stored refusal with a prompt that would now say yes, so
    // asking again would turn its 0 into 1.
    const std::vector<Case> cases = {
        {"first start, granted", std::nullopt, true, 1, {1}, {1, 1}, "Notification permission is granted."},
        {"first start, denied", std::nullopt, false, 1, {0}, {0, 0}, "Notification permission is not granted."},
        {"granted before", true, true, 0, {1}, {1, 1}, "Notification permission is granted."},
        {"denied before", false, true, 0, {0}, {0, 0}, "Notification permission is not granted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset also takes out the prompt that the constructor installed, which is why it is
        // set again below. The kept answer lives in notifications.json, so that file has to go as
        // well for the next request to count as the first.
        Notifications::ResetForTests();
        std::filesystem::remove(Ostrel::Platform::DataFolder::Get() / "notifications.json");
        Notifications::SetPromptForTests([this] {
            ++prompts;
            return answer;
        });
        // An earlier answer is produced by a real request, which asks the prompt once. Afterwards
        // the answer is changed and the counter cleared, so what follows counts the manager's own
        // prompts.
        if (c.storedAnswer) {
            answer = *c.storedAnswer;
            (void)Notifications::RequestPermission();
        }
        answer = c.answer;
        prompts = 0;
        log.clear();
        // A spy for this case alone: the fixture's one keeps adding up over the whole loop.
        EventSpy<SettingsManagerEvents::GameSetNotifacationData> panel(SettingsManagerEvents::OnSetNotifacationData);
        auto values = [&] {
            std::vector<int> out;
            for (const auto& call : panel.calls()) out.push_back(std::get<0>(call));
            return out;
        };

        make();
        // Half a second is past the request's answer but before the check. The 0.6 s further down
        // bring the total to 1.1 s, just past it.
        seconds(0.5);
        EXPECT_EQ(values(), c.beforeOneSecond);
        EXPECT_EQ(prompts, c.prompts);
        // Only a stored yes equals this optional. A stored no and "never asked" both compare
        // unequal, so the line is then expected zero times.
        EXPECT_EQ(log.count(LogType::Info, "Notification permission already granted."),
                  c.storedAnswer == std::optional<bool>(true) ? 1 : 0);
        seconds(0.6);
        EXPECT_EQ(values(), c.afterOneSecond);
        // The check logs both outcomes as a warning, the granted one too.
        EXPECT_EQ(log.count(LogType::Warning, c.checkLog), 1);
        ASSERT_TRUE(Notifications::FindChannel("default_channel"));

        // The panel's button asks again: answered from what is kept, no new prompt.
        const std::size_t before = panel.count();
        GameObject::Find("NotificationManager")->GetComponent<NotificationManager>()->RequestPermissionButtonClicked();
        frames(2);
        ASSERT_EQ(panel.count(), before + 1);
        EXPECT_EQ(std::get<0>(panel.last()), c.afterOneSecond.back());
        EXPECT_EQ(prompts, c.prompts);
        // The next case finds the manager by name, so the old one must be gone by then. The frame
        // lets the destruction take effect, and the old manager cannot report to the next case's
        // spy.
        GameObject::Destroy(GameObject::Find("NotificationManager"));
        frames(1);
    }
}

TEST_F(NotificationManagerTest, OnlyAMessageFromTheSenderWithANotificationPartIsShown) {
    struct Case {
        const char* what;
        const char* configuredSender;
        PushMessage message;
        bool shown;
    };
    const PushNotification hello{"Lives are full", "Come back and play"};
    // With no sender configured, the local sender is the accepted one. Configuring a sender
    // replaces it instead of adding to it, so the last row's local message is dropped.
    const std::vector<Case> cases = {
        {"the local stand-in's message", "", message(PushMessage::LocalSender, hello), true},
        {"data only", "", message(PushMessage::LocalSender, std::nullopt), false},
        {"another sender", "", message("1234567890", hello), false},
        {"the configured sender", "1234567890", message("1234567890", hello), true},
        {"the stand-in once a sender is configured", "1234567890", message(PushMessage::LocalSender, hello), false},
    };
    make();
    // This lets the start-up and its check at one second pass, so the frames in the loop deal with
    // messages alone.
    seconds(1.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sender is changed while the manager is already running, so it has to be looked up
        // when a message arrives and not once at the start.
        AppConfig::SetForTests("push.senderId", c.configuredSender);
        posted.clear();
        log.clear();
        PushMessaging::InjectMessageForTests(c.message);
        // A message is handed on in a later frame, not from inside the call that delivers it.
        EXPECT_TRUE(posted.empty()) << "posted inside the injection";
        frames(2);
        EXPECT_EQ(log.count(LogType::Info, "Received a new message from: " + c.message.from), 1);
        if (c.shown) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].notification.title, "Lives are full");
            EXPECT_EQ(posted[0].notification.text, "Come back and play");
            EXPECT_EQ(posted[0].notification.channelId, "default_channel");
            EXPECT_EQ(posted[0].channel.name, "Default Channel");
            EXPECT_EQ(posted[0].channel.description, "Generic notifications");
            EXPECT_EQ(posted[0].channel.importance, 3);
        } else {
            EXPECT_TRUE(posted.empty());
        }
        // The accepted sender is the configured one or, if that text is empty, the local one. The
        // data-only message comes from the accepted sender, so it is not shown but gives no
        // warning either.
        EXPECT_EQ(log.count(LogType::Warning, "Dropped a push message from an unknown sender"),
                  c.message.from == std::string(c.configuredSender[0] ? c.configuredSender : PushMessage::LocalSender) ? 0 : 1);
    }
}

TEST_F(NotificationManagerTest, TheTokenIsOnlyNotedAsReceived) {
    make();
    frames(4);
    EXPECT_EQ(log.count(LogType::Info, "Received a push registration token."), 1);
    // The token's arrival may be logged, but its text must not appear in any line.
    EXPECT_FALSE(log.anyContains(PushMessaging::Token()));
}

TEST_F(NotificationManagerTest, WithoutTheBackendNothingIsSetUpButTheCheckStillReports) {
    TempFolder scratch("ostrel-backend-notify");
    CloudBackend::SetDefault(std::make_unique<CloudBackend>(CloudBackend::Options{scratch.write("a-file", "x") / "data", "", store}));
    make();
    seconds(0.5);
    EXPECT_EQ(log.count(LogType::Error, "Could not resolve all the cloud backend's dependencies: UnavailableOther"), 1);
    // With no backend nobody asks for permission, so nothing is heard until the check at one
    // second.
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(Notifications::FindChannel("default_channel"));
    seconds(0.6);
    // The permission was never requested, and the check reports that state as 0.
    EXPECT_EQ(reported(), std::vector<int>{0});

    // No handler listens: a message arrives unheard.
    PushMessaging::InjectMessageForTests(message(PushMessage::LocalSender, PushNotification{"t", "b"}));
    // These frames would deliver the message if something listened. The missing log line shows
    // that it was not received at all, rather than received and then dropped.
    frames(2);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(log.count(LogType::Info, "Received a new message"), 0);
}

} // namespace
