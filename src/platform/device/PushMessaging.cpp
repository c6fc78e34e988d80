/*
 * Keeps push subscriptions and a lazily made token in one mutex-guarded state and delivers through
 * tasks posted to the main thread. A token subscription posts one delivery for its own handler,
 * while an injected message goes to the message handlers registered when its task runs. Handlers
 * are copied out and called without the lock, so they may call back into this class.
 */
#include "platform/device/PushMessaging.h"

#include "platform/core/MainThread.h"

#include <mutex>
#include <random>
#include <vector>

namespace Ostrel::Platform {
namespace {

struct PushState {
    std::mutex mutex;
    // Shared by both maps, so an id names one subscription and Remove can try both. Ids start at
    // 1, so 0 is never handed out.
    std::uint64_t nextId = 1;
    std::string token;
    std::map<std::uint64_t, PushMessaging::TokenHandler> tokenHandlers;
    std::map<std::uint64_t, PushMessaging::MessageHandler> messageHandlers;
};

PushState& state() {
    static PushState s;
    return s;
}

std::string newToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    // The result has 38 characters: the 6 of "local-" and 32 hexadecimal digits.
    std::string token = "local-";
    for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[digit(device)];
    return token;
}

} // namespace

std::uint64_t PushMessaging::OnTokenReceived(TokenHandler handler) {
    auto& s = state();
    std::uint64_t id;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.tokenHandlers[id] = std::move(handler);
    }
    // Captures the id rather than the handler, so that a Remove before the task runs cancels the
    // delivery.
    MainThread::Post([id] {
        auto& s = state();
        TokenHandler handler;
        {
            std::lock_guard lock(s.mutex);
            auto it = s.tokenHandlers.find(id);
            if (it == s.tokenHandlers.end()) return;   // removed before delivery
            handler = it->second;
        }
        // Token locks the same non-recursive mutex; calling it inside the block above would
        // deadlock.
        handler(Token());
    });
    return id;
}

std::uint64_t PushMessaging::OnMessageReceived(MessageHandler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto id = s.nextId++;
    s.messageHandlers[id] = std::move(handler);
    return id;
}

void PushMessaging::Remove(std::uint64_t subscription) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.erase(subscription);
    s.messageHandlers.erase(subscription);
}

std::string PushMessaging::Token() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.token.empty()) s.token = newToken();
    return s.token;
}

void PushMessaging::InjectMessageForTests(PushMessage message) {
    MainThread::Post([message = std::move(message)] {
        auto& s = state();
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(s.mutex);
            // The map is ordered by id, so handlers run in the order they subscribed. One removed
            // by an earlier handler during this delivery is still called, as the list is already
            // copied.
            for (auto& [id, handler] : s.messageHandlers) handlers.push_back(handler);
        }
        for (auto& handler : handlers) handler(message);
    });
}

void PushMessaging::ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.clear();
    s.messageHandlers.clear();
    // nextId keeps counting: a delivery still queued for id 1 finds nothing, since the next
    // handler gets a fresh id.
    s.token.clear();
}

} // namespace Ostrel::Platform
