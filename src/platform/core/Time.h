#pragma once
// Time: the clock of the frame being run.
//
// deltaTime is the scaled frame time (real frame time x timeScale, capped at
// maximumDeltaTime = 1/3 s); inside FixedUpdate it is fixedDeltaTime (0.02 s).
// unscaledDeltaTime is the real frame time. time and unscaledTime add these
// up; realtimeSinceStartup is real time since the engine started (with the
// test driver, the sum of the fixed frame times).

#include <cstdint>

namespace Ostrel::Platform {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static std::int64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace Ostrel::Platform
