#pragma once
// FramePacer: keeps the windowed loop at the target frame rate by sleeping
// the rest of each frame, so an idle menu does not spin a core.
//
// The rate is measured by presented frames: each frame is due one period
// after the previous one was due, and the pacer sleeps (never spins) until
// then. When frames come late (the display, or a software GL driver, cannot
// keep up) it does not chase the target by skipping every sleep: it lowers
// the presented rate to a whole fraction of the target that the frames'
// measured cost fits in (120 -> 60 -> 40 -> 30 ...), and raises it again once
// they are cheap enough. A minimised, hidden or unfocused window is paced at
// about 10 frames a second until it is shown again. Whatever the rate, wait()
// answers the real time since its previous call, so game time advances by
// real time.
//
// The clock and the sleep can be replaced (tests pace a fake clock).

#include <chrono>
#include <functional>

namespace Ostrel::App {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    static constexpr int backgroundRate = 10;

    // The target is read every frame (the game may change it): 0 or less
    // means 60. Without a timing, the steady clock and a real sleep.
    explicit FramePacer(int (*targetFrameRate)(), Timing timing = {});

    // Sleeps until the next frame is due; answers the real seconds since the
    // previous call (the frame time to step the engine with).
    double wait();

    // Minimised, hidden or unfocused (true) or shown again (false).
    void setBackground(bool background);
    bool background() const { return background_; }
    // Frames per second aimed at now: the target, a fraction of it while
    // frames come late, or the background rate.
    double rate() const;

private:
    int target() const;

    int (*target_)();
    Timing timing_;
    Clock::time_point last_;  // when wait() last returned
    Clock::time_point due_;   // when the last frame was due
    double cost_ = 0.0;       // seconds a frame takes, smoothed
    int divisor_ = 1;         // the presented rate is target / divisor_
    bool background_ = false;
};

} // namespace Ostrel::App
