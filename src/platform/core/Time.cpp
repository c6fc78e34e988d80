/*
 * Reads the clock kept by the current Engine, so the values change only as that clock does. The
 * double getters return the stored value; their float versions narrow it and lose fine steps as it
 * grows.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace Ostrel::Platform {
namespace {
const Engine::Clock& clock() {
    // Stands in when no engine exists, so the getters can be called at any time.
    static const Engine::Clock none{};
    return Engine::exists() ? Engine::current().clock() : none;
}
} // namespace

float Time::deltaTime() { return clock().inFixedStep ? Engine::fixedDeltaTime : clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::fixedDeltaTime; }
float Time::time() { return static_cast<float>(clock().time); }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
double Time::timeAsDouble() { return clock().time; }
double Time::unscaledTimeAsDouble() { return clock().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
double Time::realtimeSinceStartupAsDouble() { return clock().realtime; }
std::int64_t Time::frameCount() { return clock().frameCount; }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) {
    // A negative scale becomes 0. Without an engine the call does nothing.
    if (Engine::exists()) Engine::current().clock().timeScale = scale < 0.0f ? 0.0f : scale;
}

} // namespace Ostrel::Platform
