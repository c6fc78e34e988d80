// The window's frame pacer on a fake clock: it sleeps out early frames,
// lowers the presented rate when frames come late, and idles at about ten
// frames a second in the background, while game time follows real time.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using Ostrel::App::FramePacer;
using namespace std::chrono_literals;

namespace {

int targetRate = 60;
int TargetRate() { return targetRate; }

// A clock that moves only when a frame works or the pacer sleeps.
class FakeLoop {
public:
    FakeLoop() : pacer(&TargetRate, {[this] { return now; }, [this](FramePacer::Clock::time_point t) {
                                         sleeps.push_back(std::chrono::duration<double>(t - now).count());
                                         if (t > now) now = t;
                                     }}) {}

    // Frames that each take `cost` of work, then wait; the answered frame
    // times are summed into `gameSeconds`.
    void run(int frames, std::chrono::microseconds cost) {
        sleeps.clear();
        answers.clear();
        for (int i = 0; i < frames; ++i) {
            now += cost;
            answers.push_back(pacer.wait());
            gameSeconds += answers.back();
        }
    }
    double elapsed() const { return std::chrono::duration<double>(now - start).count(); }

    FramePacer::Clock::time_point start{std::chrono::seconds(1000)};
    FramePacer::Clock::time_point now = start;
    FramePacer pacer;
    std::vector<double> sleeps;
    std::vector<double> answers;
    double gameSeconds = 0.0;
};

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override { targetRate = 120; }
    void TearDown() override { targetRate = 60; }
};

TEST_F(FramePacerTest, AnEarlyFrameSleepsTheRestOfItsPeriod) {
    FakeLoop loop;
    loop.run(240, 2ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 120.0);
    ASSERT_EQ(loop.sleeps.size(), 240u) << "every early frame sleeps";
    for (double s : loop.sleeps) EXPECT_NEAR(s, 1.0 / 120 - 0.002, 1e-4);
    for (double a : loop.answers) EXPECT_NEAR(a, 1.0 / 120, 1e-4);
    EXPECT_NEAR(loop.gameSeconds, loop.elapsed(), 1e-9) << "game time follows real time";
}

// Frames of 12 ms against a target of 120 (8.3 ms): chasing it would never
// sleep; the pacer presents 60 a second instead and sleeps out the rest.
TEST_F(FramePacerTest, FramesThatComeLateLowerThePresentedRateAndStillSleep) {
    FakeLoop loop;
    loop.run(60, 12ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 60.0);
    loop.run(120, 12ms);
    ASSERT_EQ(loop.sleeps.size(), 120u) << "no frame spins to catch up";
    for (double s : loop.sleeps) EXPECT_NEAR(s, 1.0 / 60 - 0.012, 1e-4);
    // Slower still (28 ms): a third of the target is too fast, a quarter fits.
    loop.run(60, 28ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 30.0);
    // Cheap again: back to the target.
    loop.run(60, 2ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 120.0);
    EXPECT_NEAR(loop.gameSeconds, loop.elapsed(), 1e-9) << "game time follows real time";
}

TEST_F(FramePacerTest, ABackgroundWindowIdlesAtTenFramesASecondUntilShownAgain) {
    FakeLoop loop;
    loop.run(30, 1ms);
    loop.pacer.setBackground(true);
    loop.run(20, 1ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 10.0);
    for (std::size_t i = 1; i < loop.answers.size(); ++i) EXPECT_NEAR(loop.answers[i], 0.1, 1e-4);
    loop.pacer.setBackground(false);
    loop.run(3, 1ms);
    EXPECT_DOUBLE_EQ(loop.pacer.rate(), 120.0);
    for (double a : loop.answers) EXPECT_NEAR(a, 1.0 / 120, 1e-4) << "shown again at once, at the full rate";
    EXPECT_NEAR(loop.gameSeconds, loop.elapsed(), 1e-9);
}

} // namespace
