#include "platform/core/BackgroundWork.h"

#include <map>
#include <mutex>
#include <vector>

namespace Ostrel::Platform {
namespace {

// Never destroyed: workers held by other statics leave the registry while
// the process exits, in whatever order those statics go.
std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::map<int, BackgroundWork::WaitIdle>& Workers() {
    static auto* workers = new std::map<int, BackgroundWork::WaitIdle>;
    return *workers;
}

int nextId = 1;

} // namespace

int BackgroundWork::Add(WaitIdle waitIdle) {
    std::lock_guard guard(Lock());
    const int id = nextId++;
    Workers().emplace(id, std::move(waitIdle));
    return id;
}

void BackgroundWork::Remove(int id) {
    std::lock_guard guard(Lock());
    Workers().erase(id);
}

bool BackgroundWork::Settle(std::chrono::milliseconds timeout) {
    // Copied out: a worker's wait must not hold the registry's lock.
    std::vector<WaitIdle> waits;
    {
        std::lock_guard guard(Lock());
        for (const auto& [id, wait] : Workers()) waits.push_back(wait);
    }
    bool idle = true;
    for (const auto& wait : waits) idle = wait(timeout) && idle;
    return idle;
}

} // namespace Ostrel::Platform
