/*
 * Collects messages through a log hook, with a mutex guarding the list they share. Searches work
 * on the copy `messages()` returns, so the lock is not held while matching.
 */
#include "support/LogCapture.h"

namespace Ostrel::Testing {

LogCapture::LogCapture() {
    Platform::Log::SetEcho(false);
    hook_ = Platform::Log::AddHook([this](const Platform::LogMessage& m) {
        std::lock_guard lock(mutex_);
        messages_.push_back(m);
    });
}

LogCapture::~LogCapture() {
    // The hook captures `this`, so it goes before the members it writes to.
    Platform::Log::RemoveHook(hook_);
    Platform::Log::SetEcho(true);
}

std::vector<Platform::LogMessage> LogCapture::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

int LogCapture::count(Platform::LogType type, std::string_view fragment) const {
    int n = 0;
    for (const auto& m : messages()) {
        // An empty fragment is found at position 0, so the default counts every message of the
        // type.
        if (m.type == type && m.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

bool LogCapture::anyContains(std::string_view text) const {
    for (const auto& m : messages()) {
        if (m.text.find(text) != std::string::npos || m.origin.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

} // namespace Ostrel::Testing
