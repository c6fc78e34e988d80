// A run that settles its background workers gets each answer in the frame
// after it was asked for, however slow the worker is; without settling, the
// answer comes whenever the worker happens to finish.

#include "platform/core/BackgroundWork.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Ostrel::Platform;

namespace {

// A worker that answers one question after a delay, posting to the main thread.
class SlowWorker {
public:
    explicit SlowWorker(std::chrono::milliseconds delay) : delay_(delay) {
        // Registers how to wait for this worker. wait_for returns the value of the predicate, so
        // the answer is true once the worker is idle and false if the timeout passes first.
        id_ = BackgroundWork::Add([this](std::chrono::milliseconds timeout) {
            std::unique_lock lock(mutex_);
            return idle_.wait_for(lock, timeout, [this] { return !busy_; });
        });
    }
    // Unregisters first, so that no settling calls into an object that is going away. The join is
    // needed because destroying a running std::thread ends the program.
    ~SlowWorker() {
        BackgroundWork::Remove(id_);
        if (thread_.joinable()) thread_.join();
    }
    // May be called once per worker, since assigning to a thread that was not joined ends the
    // program. busy_ is set before the thread starts, so settling right after Ask already sees
    // work to wait for.
    void Ask(std::atomic<int>& answeredAtFrame, int& frame) {
        {
            std::lock_guard lock(mutex_);
            busy_ = true;
        }
        thread_ = std::thread([this, &answeredAtFrame, &frame] {
            std::this_thread::sleep_for(delay_);
            // Posted before busy_ is cleared: whoever sees the worker idle can rely on the answer
            // being queued. The frame number is read when the lambda runs, so it records the
            // delivery.
            MainThread::Post([&answeredAtFrame, &frame] { answeredAtFrame = frame; });
            std::lock_guard lock(mutex_);
            busy_ = false;
            idle_.notify_all();
        });
    }

private:
    std::chrono::milliseconds delay_;
    int id_ = 0;
    std::mutex mutex_;
    std::condition_variable idle_;
    bool busy_ = false;
    std::thread thread_;
};

TEST(BackgroundWorkTest, ASettlingRunGetsTheAnswerInTheNextFrameHoweverSlowTheWorker) {
    for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(60)}) {
        Engine engine({.seed = 1, .settleBackgroundWork = true});
        FrameDriver driver(engine);
        SlowWorker worker(delay);
        std::atomic<int> answered{-1};
        int frame = 0;
        driver.advance(1);
        worker.Ask(answered, frame); // asked during frame 0
        // Without settling, the 60 ms worker could miss this frame and leave answered at -1.
        frame = 1;
        driver.advance(1);
        EXPECT_EQ(answered.load(), 1) << "delay " << delay.count() << " ms";
    }
}

TEST(BackgroundWorkTest, SettlingWaitsForEveryWorkerAndForgetsRemovedOnes) {
    std::atomic<bool> slowDone{false};
    const int slow = BackgroundWork::Add([&](std::chrono::milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        slowDone = true;
        return true;
    });
    const int stuck = BackgroundWork::Add([](std::chrono::milliseconds) { return false; });
    EXPECT_FALSE(BackgroundWork::Settle(std::chrono::milliseconds(1))) << "a worker still busy is reported";
    // The slow worker was waited for although the stuck one made the result false.
    EXPECT_TRUE(slowDone);
    BackgroundWork::Remove(stuck);
    EXPECT_TRUE(BackgroundWork::Settle(std::chrono::milliseconds(1)));
    // The callback refers to the local slowDone, so it must be gone before the test returns.
    BackgroundWork::Remove(slow);
}

} // namespace
