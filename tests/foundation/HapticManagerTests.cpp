// Haptic cues: the pulse timelines on a phone and silence on a desktop.

#include "foundation/HapticManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Ostrel::Enums::HapticTypes;
using Ostrel::Haptic::HapticManager;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Object;
using Ostrel::Platform::Time;
using Ostrel::Testing::EngineTest;

namespace {

// `at` is recorded as an absolute clock reading. Tests that compare timelines subtract their own
// start first, so the expected lists can count from zero.
struct Pulse {
    double at; // seconds since the cue, game time unless a test says otherwise
    std::int64_t milliseconds;
};

// A phone (or a desktop) that writes down every pulse asked of its vibrator.
struct VibratorDouble {
    bool mobile = true;
    std::vector<Pulse> pulses;
    std::vector<Pulse> realPulses; // the same, stamped with real time
    // Both callbacks hold `this`, so the double must stay at one address for as long as the
    // manager can call them. `mobile` is read on each call, which lets a test turn the phone into
    // a desktop after the device was installed.
    HapticManager::Device device() {
        return {[this] { return mobile; },
                [this](std::int64_t ms) {
                    pulses.push_back({Time::timeAsDouble(), ms});
                    // timelineOf clears only `pulses`, so after it has run the two lists may no
                    // longer match index for index.
                    realPulses.push_back({Time::unscaledTimeAsDouble(), ms});
                }};
    }
};

class HapticManagerTest : public EngineTest {
protected:
    HapticManagerTest() {
        holder = GameObject::Create("HapticManager");
        // Adding the component to an active object already attaches its handler; the recording
        // device then goes in before any cue is raised.
        manager = holder->AddComponent<HapticManager>();
        manager->setDevice(vibrator.device());
    }

    // Raises the cue, runs `seconds` of frames and gives the pulses it made,
    // timed from the raise.
    std::vector<Pulse> timelineOf(HapticTypes cue, double seconds = 2.0) {
        vibrator.pulses.clear();
        const double start = Time::timeAsDouble();
        HapticManager::OnHaptic.raise(cue);
        driver.advanceSeconds(seconds);
        std::vector<Pulse> out = vibrator.pulses;
        // Only the copy is rebased: with a start of 2.0, a pulse stamped 2.15 becomes 0.15, while
        // the vibrator keeps the absolute times.
        for (Pulse& p : out) p.at -= start;
        return out;
    }

    static void expectTimeline(const std::vector<Pulse>& actual, const std::vector<Pulse>& expected,
                               const char* what) {
        // A size mismatch leaves this helper at once, so the loop below cannot index past the
        // shorter list. The calling test itself carries on.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Times come from floating-point sums and a subtraction, so they get a tolerance;
            // durations are integers and must match exactly.
            EXPECT_NEAR(actual[i].at, expected[i].at, 1e-4) << what << ", pulse " << i;
            EXPECT_EQ(actual[i].milliseconds, expected[i].milliseconds) << what << ", pulse " << i;
        }
    }

    VibratorDouble vibrator;
    GameObject* holder = nullptr;
    HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, EveryCuePlaysItsPatternOnAPhone) {
    struct Case {
        HapticTypes cue;
        const char* name;
        std::vector<Pulse> timeline;
    };
    const std::vector<Pulse> bomb{{0.0, 30}, {0.15, 80}, {0.30, 80}};
    // Times are cumulative from the raise, not gaps between pulses. DecreaseHaptic is the one cue
    // that opens with a wait: 0.2, then 0.1 and 0.1 more, giving 0.2, 0.3 and 0.4.
    const std::vector<Case> cases = {
        {HapticTypes::DecreaseHaptic, "DecreaseHaptic", {{0.2, 80}, {0.3, 30}, {0.4, 30}}},
        {HapticTypes::SlideHaptic, "SlideHaptic", {{0.0, 30}}},
        {HapticTypes::NoMatchHaptic, "NoMatchHaptic", {{0.0, 150}}},
        {HapticTypes::BombHaptic, "BombHaptic", bomb},
        {HapticTypes::RocketHaptic, "RocketHaptic", {{0.0, 30}, {0.15, 30}, {0.30, 30}, {0.45, 30}}},
        {HapticTypes::BigBombHaptic, "BigBombHaptic", bomb},
        {HapticTypes::BigBombPlusHaptic, "BigBombPlusHaptic", {{0.0, 50}}},
        {HapticTypes::SpecialRocketHaptic, "SpecialRocketHaptic", {{0.0, 60}}},
        {HapticTypes::Soft, "Soft", {{0.0, 30}}},
        {HapticTypes::Heavy, "Heavy", {{0.0, 70}}},
        {HapticTypes::Rigid, "Rigid", {{0.0, 80}}},
        {HapticTypes::Long,
         "Long",
         {{0.0, 80}, {0.1, 50}, {0.2, 80}, {0.3, 50}, {0.4, 80}, {0.5, 50}}},
    };
    // Each cue runs for the default two seconds. The longest pattern ends at 0.5, so no late pulse
    // spills into the next cue's timeline.
    for (const Case& c : cases) expectTimeline(timelineOf(c.cue), c.timeline, c.name);
}

TEST_F(HapticManagerTest, APulseWithoutWaitsIsAskedForInsideTheRaise) {
    // No frame is advanced in this test, so the pulse can only come from the raise call itself.
    HapticManager::OnHaptic.raise(HapticTypes::NoMatchHaptic);
    ASSERT_EQ(vibrator.pulses.size(), 1u);
    EXPECT_EQ(vibrator.pulses[0].milliseconds, 150);
}

TEST_F(HapticManagerTest, TwoRocketCuesInterleaveTheirPulses) {
    const double start = Time::timeAsDouble();
    HapticManager::OnHaptic.raise(HapticTypes::RocketHaptic);
    // The second cue's pulses are due at 0.05, 0.20, 0.35 and 0.50, between those of the first at
    // 0.0, 0.15, 0.30 and 0.45. If a new cue cancelled the running one, five pulses would remain
    // instead of eight.
    driver.advanceSeconds(0.05);
    HapticManager::OnHaptic.raise(HapticTypes::RocketHaptic);
    driver.advanceSeconds(1.0);
    std::vector<Pulse> got = vibrator.pulses;
    for (Pulse& p : got) p.at -= start;
    expectTimeline(got,
                   {{0.0, 30}, {0.05, 30}, {0.15, 30}, {0.20, 30}, {0.30, 30}, {0.35, 30}, {0.45, 30}, {0.50, 30}},
                   "two rockets 0.05 s apart");
}

TEST_F(HapticManagerTest, AZeroTimeScalePausesAStartedPatternAtItsNextWait) {
    const double realStart = Time::unscaledTimeAsDouble();
    HapticManager::OnHaptic.raise(HapticTypes::BombHaptic);
    // The scale drops only after the raise, so the first pulse is already out and the pattern is
    // sitting in its first wait.
    Time::setTimeScale(0.0f);
    driver.advanceSeconds(1.0);
    ASSERT_EQ(vibrator.pulses.size(), 1u) << "only the pulse before the first wait";

    Time::setTimeScale(1.0f);
    driver.advanceSeconds(1.0);
    // Real stamps are needed here, because game time stands still during the pause and would not
    // show it. One real second of pause plus the waits of 0.15 gives 1.15 and then 1.30.
    std::vector<Pulse> got = vibrator.realPulses;
    for (Pulse& p : got) p.at -= realStart;
    // The waits resume where they stopped: 0.15 s of game time after the pause.
    expectTimeline(got, {{0.0, 30}, {1.15, 80}, {1.30, 80}}, "bomb across a pause");
}

TEST_F(HapticManagerTest, ADesktopNeverVibrates) {
    vibrator.mobile = false;
    // The loop covers the values from 0 up to Long, so a cue added after Long would need the bound
    // moved. One second outlasts the longest pattern in the phone table.
    for (int cue = 0; cue <= static_cast<int>(HapticTypes::Long); ++cue) {
        EXPECT_TRUE(timelineOf(static_cast<HapticTypes>(cue), 1.0).empty()) << "cue " << cue;
    }
}

TEST_F(HapticManagerTest, ThisDesktopBuildIsSilentByDefault) {
    const HapticManager::Device device = HapticManager::Device::Platform();
    // The callback must be set before the next expectation calls it.
    ASSERT_TRUE(device.isMobilePlatform);
    EXPECT_FALSE(device.isMobilePlatform());
}

TEST_F(HapticManagerTest, AnUnknownCueVibratesNothing) {
    // The device is still a phone here, so the silence comes from the cue value and not from the
    // platform check. The two values lie on either side of the range the desktop test walks.
    EXPECT_TRUE(timelineOf(static_cast<HapticTypes>(99)).empty());
    EXPECT_TRUE(timelineOf(static_cast<HapticTypes>(-1)).empty());
}

TEST_F(HapticManagerTest, DeactivatingTheObjectStopsItsPatternsAndItsListening) {
    HapticManager::OnHaptic.raise(HapticTypes::Long);
    // Long pulses at 0.0 and 0.1 and would pulse next at 0.2, so stopping at 0.15 leaves four
    // pulses unplayed.
    driver.advanceSeconds(0.15); // two pulses so far
    ASSERT_EQ(vibrator.pulses.size(), 2u);
    holder->SetActive(false);
    driver.advanceSeconds(1.0);
    // This cue arrives while the object is inactive, and it must be lost rather than kept for the
    // reactivation.
    HapticManager::OnHaptic.raise(HapticTypes::Soft);
    EXPECT_EQ(vibrator.pulses.size(), 2u);

    holder->SetActive(true);
    HapticManager::OnHaptic.raise(HapticTypes::Soft);
    ASSERT_EQ(vibrator.pulses.size(), 3u);
    // Long uses 80 and 50 ms, so a 30 ms pulse can only be the new Soft cue.
    EXPECT_EQ(vibrator.pulses.back().milliseconds, 30);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(vibrator.pulses.size(), 3u) << "the stopped pattern does not come back";
}

TEST_F(HapticManagerTest, ADestroyedManagerLeavesNoHandlerBehind) {
    HapticManager::OnHaptic.raise(HapticTypes::RocketHaptic);
    Object::Destroy(holder);
    // The destruction is checked after a frame has run.
    driver.advance(1);
    EXPECT_FALSE(HapticManager::OnHaptic.hasHandlers());
    HapticManager::OnHaptic.raise(HapticTypes::Soft); // must not reach the freed component
    driver.advanceSeconds(1.0);
    // The one pulse is the rocket's first, made inside the raise; its other three were still
    // waiting and must die with the component.
    EXPECT_EQ(vibrator.pulses.size(), 1u);
}

TEST_F(HapticManagerTest, EnablingAttachesOnceAndDisablingDetaches) {
    EXPECT_EQ(HapticManager::OnHaptic.handlerCount(), 1u);
    manager->setEnabled(false);
    EXPECT_FALSE(HapticManager::OnHaptic.hasHandlers());
    manager->setEnabled(true);
    manager->setEnabled(false);
    manager->setEnabled(true);
    // Heavy makes a single pulse, so a handler attached twice by the repeated enabling would show
    // up as a second one.
    HapticManager::OnHaptic.raise(HapticTypes::Heavy);
    EXPECT_EQ(vibrator.pulses.size(), 1u);
}

} // namespace
