/*
 * Starts one asynchronous initialisation when the object wakes and logs its outcome on the main
 * thread.
 */
#include "foundation/GameInitializer.h"

#include "platform/core/Log.h"

#include <string>

using Ostrel::Platform::Log;
using Ostrel::Platform::Task;

Task<void> GameInitializer::StandInServices() {
    Log::Info("Game services: local stand-in, no online services on this platform");
    return Task<void>::FromResult({});
}

void GameInitializer::Awake() {
    // An empty function given to setInitialize skips the start; calling an empty std::function
    // would throw.
    if (!initialize_) return;
    // Fire and forget: the answer only goes to the log.
    initialize_().ContinueWithOnMainThread([](const Task<void>& task) {
        if (task.IsSucceeded()) {
            Log::Info("Game services initialized successfully.");
        } else {
            Log::Error("Game services initialization failed: " + task.Error());
        }
    });
}
