/*
 * Collects log messages through a hook that is added on construction and removed on destruction.
 * The hook appends under a mutex, since messages may come from other threads. The queries go
 * through messages(), which copies the list under the same lock, so they search without holding
 * it.
 */
#pragma once
// LogCapture: records every log message while it lives, and keeps them off
// the test output.

#include "platform/core/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Tests {

class LogCapture {
public:
    LogCapture() {
        Platform::Log::SetEcho(false);
        hook_ = Platform::Log::AddHook([this](const Platform::LogMessage& message) {
            std::lock_guard lock(mutex_);
            messages_.push_back(message);
        });
    }
    ~LogCapture() {
        // The hook points at this object, so it must go before the list and the mutex do.
        Platform::Log::RemoveHook(hook_);
        Platform::Log::SetEcho(true);
    }

    std::vector<Platform::LogMessage> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    int count(Platform::LogType type) const {
        int n = 0;
        for (const auto& m : messages()) n += m.type == type;
        return n;
    }
    bool anyContains(std::string_view text) const {
        for (const auto& m : messages()) {
            if (m.text.find(text) != std::string::npos || m.origin.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Platform::LogMessage> messages_;
    std::uint64_t hook_ = 0;
};

} // namespace Ostrel::Tests
