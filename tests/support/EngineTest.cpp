/*
 * Records log messages through a hook held for the object's lifetime, and counts those whose type
 * is numerically at or above `atLeast` and whose text contains the fragment.
 */
#include "support/EngineTest.h"

namespace Ostrel::Testing {

LogCapture::LogCapture() {
    hook_ = Platform::Log::AddHook([this](const Platform::LogMessage& m) { messages_.push_back(m); });
}

LogCapture::~LogCapture() { Platform::Log::RemoveHook(hook_); }

int LogCapture::count(Platform::LogType atLeast, const std::string& fragment) const {
    int n = 0;
    for (const auto& m : messages_) {
        if (static_cast<int>(m.type) >= static_cast<int>(atLeast) && m.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

} // namespace Ostrel::Testing
