#pragma once
// AppLifecycle: the app going to the background and back, and quitting.
//
// The app raises these from its window events (focus lost or minimised,
// focus back, the window closed); tests raise them directly. Handlers run on
// the calling (main) thread, synchronously, in the order they were added; the
// list is fixed when a raise starts, as with the platform's events. A pause
// is raised only when the state changes: pausing twice calls the handlers
// once.
//
// Error capture is not here: it is a Log hook (Log::AddHook), which sees
// every message with its type and origin.

#include <cstdint>
#include <functional>

namespace Ostrel::Platform {

class AppLifecycle {
public:
    // paused: true when the app goes to the background, false when it returns.
    using PauseHandler = std::function<void(bool paused)>;
    using QuitHandler = std::function<void()>;

    // ---- Subscriptions -----------------------------------------------------
    static std::uint64_t OnPause(PauseHandler handler);
    static std::uint64_t OnQuit(QuitHandler handler);
    static void Remove(std::uint64_t subscription);

    // ---- Raising -----------------------------------------------------------
    static void RaisePause(bool paused);
    static void RaiseQuit();
    static bool IsPaused();

    // Drops every handler and the paused state.
    static void ResetForTests();
};

} // namespace Ostrel::Platform
