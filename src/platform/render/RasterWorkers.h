#pragma once
// RasterWorkers: the software renderer's helper threads, started once and
// kept: each busy frame hands them its row bands instead of starting threads
// anew. Sized once, from the core count read once (at most three helpers
// beside the calling thread). The helpers sleep on a condition variable
// between frames, so an idle game costs nothing here.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Ostrel::Platform {

class RasterWorkers {
public:
    RasterWorkers();
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Threads that share a job, the caller included (1 on a single core).
    int width() const { return int(helpers_.size()) + 1; }
    // Calls job(first, step) once for each first in [0, width()), the caller
    // taking 0; returns when every call has returned.
    void run(const std::function<void(int first, int step)>& job);

private:
    void helper(int index);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* job_ = nullptr;
    std::uint64_t generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

} // namespace Ostrel::Platform
