/*
 * Callbacks pass through one vector guarded by one mutex: posting appends to it, and draining
 * swaps it out whole and runs the batch after the lock is released.
 */
#include "platform/core/MainThread.h"

#include "platform/core/Log.h"

#include <exception>
#include <mutex>
#include <vector>

namespace Ostrel::Platform {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
} // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Running outside the lock lets a callback post again without deadlocking on the
        // non-recursive mutex.
        batch.swap(queue);
    }
    for (auto& work : batch) {
        // Catching inside the loop keeps one throwing callback from dropping those after it.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("unknown exception in a main-thread callback");
        }
    }
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

bool MainThread::HasPending() {
    std::lock_guard lock(queueMutex);
    return !queue.empty();
}

} // namespace Ostrel::Platform
