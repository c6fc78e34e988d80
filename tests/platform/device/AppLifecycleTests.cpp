/*
 * Exercises app pause and quit events, the start of the social SDK and push messaging, all static
 * services that call handlers given to them. Pause and quit handlers run inside the Raise call
 * itself. The SDK and push callbacks are queued and run when MainThread::Drain is called, which
 * plays the part of a later frame here. Since the services and the queue outlive a test, the
 * fixture clears them around each one.
 */
#include "platform/core/MainThread.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/PushMessaging.h"
#include "platform/device/SocialSdk.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { MainThread::Clear(); }
    void TearDown() override {
        AppLifecycle::ResetForTests();
        PushMessaging::ResetForTests();
        SocialSdk::ResetForTests();
        // Cleared last, so no queued callback is left to run in a later test. The handlers capture
        // locals of the test body by reference, and those are gone by then.
        MainThread::Clear();
    }
};

} // namespace

TEST_F(AppLifecycleTest, PauseResumeAndQuitReachHandlersInTheOrderTheySubscribed) {
    std::vector<std::string> calls;
    AppLifecycle::OnPause([&](bool paused) { calls.push_back(paused ? "a:pause" : "a:resume"); });
    AppLifecycle::OnPause([&](bool paused) { calls.push_back(paused ? "b:pause" : "b:resume"); });
    AppLifecycle::OnQuit([&] { calls.push_back("quit"); });

    AppLifecycle::RaisePause(true);
    AppLifecycle::RaisePause(true);   // still paused: not raised again
    EXPECT_TRUE(AppLifecycle::IsPaused());
    AppLifecycle::RaisePause(false);
    AppLifecycle::RaiseQuit();

    // Five entries in all: a second raise of the same pause would have added "a:pause" and
    // "b:pause" again.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume", "quit"}));
}

TEST_F(AppLifecycleTest, TheHandlerListIsFixedWhenARaiseStarts) {
    std::vector<std::string> calls;
    // Captured by reference, since the id is known only after the first handler has been
    // subscribed. It is set before the first raise reads it.
    std::uint64_t second = 0;
    AppLifecycle::OnPause([&](bool) {
        calls.push_back("first");
        AppLifecycle::Remove(second);                                   // still called by this raise
        AppLifecycle::OnPause([&](bool) { calls.push_back("late"); });  // not called by this raise
    });
    second = AppLifecycle::OnPause([&](bool) { calls.push_back("second"); });

    AppLifecycle::RaisePause(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The changes made during the first raise now apply: second is gone and late is called. The
    // first handler adds another late here, which again has to wait for the next raise.
    AppLifecycle::RaisePause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(AppLifecycleTest, TheSocialSdkReportsItsInitialisationAtALaterFrameAndNeverHidesTheGame) {
    bool initialised = false;
    int hides = 0;
    SocialSdk::Init([&] { initialised = true; }, [&](bool) { ++hides; });
    EXPECT_FALSE(initialised);   // never inside the call
    // The flag is true as soon as Init returns, before the callback has run.
    EXPECT_TRUE(SocialSdk::IsInitialized());
    MainThread::Drain();
    EXPECT_TRUE(initialised);
    SocialSdk::ActivateApp();
    EXPECT_TRUE(SocialSdk::IsAppActivated());
    // Gives anything queued by ActivateApp the chance to run before the hides are counted.
    MainThread::Drain();
    EXPECT_EQ(hides, 0);
}

TEST_F(AppLifecycleTest, PushRegistrationYieldsOneLocalTokenAtALaterFrame) {
    std::vector<std::string> tokens;
    PushMessaging::OnTokenReceived([&](const std::string& token) { tokens.push_back(token); });
    auto removed = PushMessaging::OnTokenReceived([&](const std::string&) { tokens.push_back("removed one"); });
    // Removed before the queue is drained, so this handler must not see the token.
    PushMessaging::Remove(removed);
    EXPECT_TRUE(tokens.empty());

    MainThread::Drain();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], PushMessaging::Token());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(tokens[0].rfind("local-", 0), 0u);
    // "local-" is 6 characters and 32 more follow, 38 in all.
    EXPECT_EQ(tokens[0].size(), 6u + 32u);
}

TEST_F(AppLifecycleTest, PushMessagesArriveOnlyWhenATestInjectsThem) {
    std::vector<PushMessage> received;
    PushMessaging::OnMessageReceived([&](const PushMessage& message) { received.push_back(message); });
    MainThread::Drain();
    EXPECT_TRUE(received.empty());

    PushMessaging::InjectMessageForTests({"sender-1", "m1", {}, PushNotification{"Lives are full", "Come back!"}});
    PushMessaging::InjectMessageForTests({"sender-2", "m2", {{"kind", "data"}}, std::nullopt});
    // Injecting only queues a message; the Drain below delivers both in the order they were
    // injected.
    EXPECT_TRUE(received.empty());
    MainThread::Drain();

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].from, "sender-1");
    ASSERT_TRUE(received[0].notification);
    EXPECT_EQ(received[0].notification->title, "Lives are full");
    // A message may carry data alone, so a handler has to check the notification before reading
    // it.
    EXPECT_FALSE(received[1].notification);
    EXPECT_EQ(received[1].data.at("kind"), "data");
}
