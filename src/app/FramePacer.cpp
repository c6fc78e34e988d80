#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Ostrel::App {
namespace {
// A frame fits a period when its cost is below this share of it; the rate
// goes up again only when the cost fits the shorter period with more room,
// so it does not flap between two rates.
constexpr double kFits = 0.9;
constexpr double kFitsToRaise = 0.75;
// The share of a new frame's cost in the smoothed cost.
constexpr double kSmoothing = 0.2;
constexpr int kMostDivisor = 12;
} // namespace

FramePacer::FramePacer(int (*targetFrameRate)(), Timing timing) : target_(targetFrameRate), timing_(std::move(timing)) {
    if (!timing_.now) timing_.now = [] { return Clock::now(); };
    if (!timing_.sleepUntil) timing_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
    last_ = timing_.now();
    due_ = last_;
}

int FramePacer::target() const {
    int rate = target_ ? target_() : 60;
    return rate > 0 ? rate : 60;
}

double FramePacer::rate() const {
    const double presented = double(target()) / divisor_;
    return background_ ? std::min(presented, double(backgroundRate)) : presented;
}

void FramePacer::setBackground(bool background) {
    // Shown again: the next frame is due a period from now, not at the end
    // of a long background period.
    if (background_ && !background) due_ = timing_.now();
    background_ = background;
}

double FramePacer::wait() {
    const double target = this->target();
    auto now = timing_.now();
    // What this frame cost: from the end of the last wait to now.
    const double cost = std::chrono::duration<double>(now - last_).count();
    cost_ = cost_ == 0.0 ? cost : cost_ + (cost - cost_) * kSmoothing;
    // The presented rate: the target, or the largest whole fraction of it
    // whose period the frames fit in.
    while (divisor_ < kMostDivisor && cost_ > kFits * divisor_ / target) ++divisor_;
    while (divisor_ > 1 && cost_ < kFitsToRaise * (divisor_ - 1) / target) --divisor_;

    const double seconds = 1.0 / rate();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    due_ += period;
    // Late (or back from the background): start the schedule from now
    // instead of rushing to catch up.
    if (due_ < now - period) due_ = now;
    if (due_ > now) timing_.sleepUntil(due_);
    now = timing_.now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

} // namespace Ostrel::App
