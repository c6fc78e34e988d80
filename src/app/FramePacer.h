#pragma once
// FramePacer: keeps the windowed loop at the target frame rate by sleeping
// the rest of each frame, so an idle menu does not spin a core. With vsync
// the present already waits for the display; the pacer then only matters
// when the target is below the display's rate. A frame that ran late starts
// the schedule again from now instead of rushing to catch up.

#include <chrono>

namespace Ostrel::App {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The target is read every frame (the game may change it): 0 or less
    // means 60.
    explicit FramePacer(int (*targetFrameRate)());

    // Sleeps until the next frame is due; answers the real seconds since the
    // previous call (the frame time to step the engine with).
    double wait();

private:
    int (*target_)();
    Clock::time_point last_;
    Clock::time_point next_;
};

} // namespace Ostrel::App
