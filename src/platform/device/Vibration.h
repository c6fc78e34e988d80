#pragma once
// Vibration: the phone's vibrator. A desktop has none: the stand-in does
// nothing and says so, and the haptics code checks IsSupported (or the
// platform's IsMobilePlatform) before building patterns.

#include <cstdint>

namespace Ostrel::Platform {

class Vibration {
public:
    static bool IsSupported() { return false; }
    // Would vibrate for that long, replacing a vibration still running.
    static void Vibrate(std::int64_t /*milliseconds*/) {}
};

} // namespace Ostrel::Platform
