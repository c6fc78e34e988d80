#include "app/FramePacer.h"

#include <thread>

namespace Ostrel::App {

FramePacer::FramePacer(int (*targetFrameRate)()) : target_(targetFrameRate), last_(Clock::now()), next_(last_) {}

double FramePacer::wait() {
    int rate = target_ ? target_() : 60;
    if (rate <= 0) rate = 60;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    next_ += period;
    auto now = Clock::now();
    if (next_ < now - period) next_ = now; // late: start over from now
    if (next_ > now) std::this_thread::sleep_until(next_);
    now = Clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

} // namespace Ostrel::App
