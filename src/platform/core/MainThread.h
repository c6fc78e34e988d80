#pragma once
// MainThread: the hand-over point for work finished on other threads.
//
// Post may be called from any thread. What was posted runs on the main thread
// at the start of the next frame (before the fixed steps), in posting order,
// never inside the call that posted it. Something posted while the queue is
// draining waits for the frame after.

#include <functional>

namespace Ostrel::Platform {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted before this call; the engine calls it once a frame.
    static void Drain();
    // Drops everything queued (the engine's shutdown).
    static void Clear();
    static bool HasPending();
};

} // namespace Ostrel::Platform
