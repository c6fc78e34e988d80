// The social SDK at launch: its app events are activated once it reports
// itself initialised, and the game's time stops while the SDK covers it.

#include "backend/FacebookInitializer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/SocialSdk.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using Ostrel::Platform::GameObject;
using Ostrel::Platform::SocialSdk;
using Ostrel::Platform::Time;
using Ostrel::Testing::EngineTest;

namespace {

class FacebookInitializerTest : public EngineTest {
protected:
    // The SDK's state is static and outlives a test, so each one has to begin with an SDK that is
    // not yet initialised.
    FacebookInitializerTest() { SocialSdk::ResetForTests(); }
    ~FacebookInitializerTest() override {
        // A time scale left at zero would stand still in the tests that follow.
        Time::setTimeScale(1.0f);
        SocialSdk::ResetForTests();
    }
};

TEST_F(FacebookInitializerTest, app_events_are_activated_once_the_sdk_reports_itself_initialised) {
    GameObject::Create("Social")->AddComponent<FacebookInitializer>();
    EXPECT_FALSE(SocialSdk::IsAppActivated()); // the SDK answers at a later frame
    driver.advance(2);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_TRUE(SocialSdk::IsAppActivated());
}

TEST_F(FacebookInitializerTest, an_sdk_already_initialised_is_activated_at_once) {
    // Initialises the SDK with an empty callback and no component, which leaves it ready but not
    // activated. The two asserts confirm that starting point.
    SocialSdk::Init([] {});
    driver.advance(1);
    ASSERT_TRUE(SocialSdk::IsInitialized());
    ASSERT_FALSE(SocialSdk::IsAppActivated());
    GameObject::Create("Social")->AddComponent<FacebookInitializer>();
    // No frame passes after the component is added, so activation must happen while it is being
    // added.
    EXPECT_TRUE(SocialSdk::IsAppActivated());
}

TEST_F(FacebookInitializerTest, time_stops_while_the_sdk_hides_the_game_and_runs_again_after) {
    GameObject::Create("Social")->AddComponent<FacebookInitializer>();
    driver.advance(1);
    // The argument tells whether the game is shown: false sets the scale to 0, true sets it back
    // to 1.
    FacebookInitializer::OnHideUnity(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float before = Time::time();
    driver.advance(10);
    // Frames go on running but add nothing to the scaled time, so the two values can be compared
    // exactly.
    EXPECT_EQ(Time::time(), before);
    FacebookInitializer::OnHideUnity(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    driver.advance(10);
    EXPECT_GT(Time::time(), before);
}

} // namespace
