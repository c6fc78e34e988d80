/*
 * Runs one job at the same time on the calling thread, as index 0, and on up to three long-lived
 * helper threads. run() publishes the job under the mutex, does its own share and waits until
 * busy_ falls to 0. Calls to run() must not overlap, as they share job_ and busy_.
 */
#include "platform/render/RasterWorkers.h"

#include <algorithm>

namespace Ostrel::Platform {
namespace {
unsigned coreCount() {
    // hardware_concurrency() may return 0 when the count is unknown.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}
} // namespace

RasterWorkers::RasterWorkers() {
    const int helpers = int(std::min(4u, coreCount())) - 1;
    helpers_.reserve(std::size_t(helpers));
    for (int i = 1; i <= helpers; ++i) helpers_.emplace_back([this, i] { helper(i); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a helper about to sleep cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : helpers_) t.join();
}

void RasterWorkers::run(const std::function<void(int, int)>& job) {
    const int step = width();
    if (step == 1) {
        job(0, 1);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Only a pointer is stored; the caller's function outlives its use because run() waits for
        // the helpers.
        job_ = &job;
        busy_ = step - 1;
        ++generation_;
    }
    wake_.notify_all();
    job(0, step);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void RasterWorkers::helper(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int, int)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing generations gives each helper one turn per run and ignores spurious
            // wakeups.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        (*job)(index, width());
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

} // namespace Ostrel::Platform
