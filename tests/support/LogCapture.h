#pragma once
// LogCapture: records every log message while it lives (from any thread) and
// keeps them off the test output.

#include "platform/core/Log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Platform::LogMessage> messages() const;
    // Messages of exactly that type whose text contains `fragment`.
    int count(Platform::LogType type, std::string_view fragment = {}) const;
    // Whether any message's text or origin contains `text`.
    bool anyContains(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Platform::LogMessage> messages_;
    std::uint64_t hook_ = 0;
};

} // namespace Ostrel::Testing
