#pragma once
// BackgroundWork: the workers on other threads whose results reach the main
// thread through MainThread::Post (the document store's worker, for one).
//
// A run that must replay frame for frame (headless, with a seed) cannot let
// the moment a worker happens to finish decide in which frame its result
// arrives. Such a run settles the workers at the start of every frame: it
// waits until each registered worker is idle, its results posted, so that
// work asked for in one frame is always answered in the next.

#include <chrono>
#include <functional>

namespace Ostrel::Platform {

class BackgroundWork {
public:
    // Waits up to the timeout for the worker to be idle; true when it is.
    using WaitIdle = std::function<bool(std::chrono::milliseconds timeout)>;

    // Registers a worker; the answer names it for Remove.
    static int Add(WaitIdle waitIdle);
    static void Remove(int id);
    // Waits for every registered worker in turn; false when one was still
    // busy after the timeout (the frame then goes on without its result).
    static bool Settle(std::chrono::milliseconds timeout);
};

} // namespace Ostrel::Platform
