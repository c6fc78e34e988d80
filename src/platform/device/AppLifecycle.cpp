/*
 * Keeps two lists of handlers, one for pausing and one for quitting, with the paused flag, all
 * behind one mutex. Subscribing returns an id that Remove takes back. A raise copies its list
 * under the lock and calls the copy after releasing it.
 */
#include "platform/device/AppLifecycle.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Ostrel::Platform {
namespace {

template <class Handler>
struct Entry {
    std::uint64_t id;
    Handler handler;
};

struct LifecycleState {
    std::mutex mutex;
    // One counter serves both lists, so an id names a single handler and Remove can search both.
    // Ids start at 1; 0 is never given out.
    std::uint64_t nextId = 1;
    bool paused = false;
    std::vector<Entry<AppLifecycle::PauseHandler>> pauseHandlers;
    std::vector<Entry<AppLifecycle::QuitHandler>> quitHandlers;
};

LifecycleState& state() {
    static LifecycleState s;
    return s;
}

} // namespace

std::uint64_t AppLifecycle::OnPause(PauseHandler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.pauseHandlers.push_back({s.nextId, std::move(handler)});
    return s.nextId++;
}

std::uint64_t AppLifecycle::OnQuit(QuitHandler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.quitHandlers.push_back({s.nextId, std::move(handler)});
    return s.nextId++;
}

// An unknown or already removed id changes nothing.
void AppLifecycle::Remove(std::uint64_t subscription) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.pauseHandlers, [&](const auto& e) { return e.id == subscription; });
    std::erase_if(s.quitHandlers, [&](const auto& e) { return e.id == subscription; });
}

void AppLifecycle::RaisePause(bool paused) {
    auto& s = state();
    std::vector<Entry<PauseHandler>> handlers;
    {
        std::lock_guard lock(s.mutex);
        if (s.paused == paused) return;
        // Set before the handlers run, so IsPaused called from one of them already gives the new
        // state.
        s.paused = paused;
        handlers = s.pauseHandlers;
    }
    // Called outside the lock so that a handler may subscribe or unsubscribe.
    for (auto& entry : handlers) entry.handler(paused);
}

// Keeps no state, so each call runs the handlers again.
void AppLifecycle::RaiseQuit() {
    auto& s = state();
    std::vector<Entry<QuitHandler>> handlers;
    {
        std::lock_guard lock(s.mutex);
        handlers = s.quitHandlers;
    }
    for (auto& entry : handlers) entry.handler();
}

bool AppLifecycle::IsPaused() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.paused;
}

void AppLifecycle::ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.pauseHandlers.clear();
    s.quitHandlers.clear();
    // nextId is left alone, so an id from before the reset cannot match a later subscription.
    s.paused = false;
}

} // namespace Ostrel::Platform
