/*
 * Answers fixed facts about the build and keeps the frame-rate target in an atomic, so it can be
 * set and read from different threads. A target set by the program wins over the configured one,
 * which is looked up on each call.
 */
#include "platform/device/Application.h"

#include "platform/device/AppConfig.h"

#include <atomic>

#ifndef OSTREL_VERSION
#define OSTREL_VERSION "0.0.0"
#endif

namespace Ostrel::Platform {
namespace {

constexpr int defaultFrameRate = 60;
std::atomic<int> targetFrameRate{0};   // 0: not set, the configured default applies

} // namespace

RuntimePlatform Application::Platform() { return RuntimePlatform::LinuxPlayer; }

bool Application::IsMobilePlatform() { return false; }

std::string Application::Version() { return OSTREL_VERSION; }

int Application::TargetFrameRate() {
    // Read once, so the value tested is the value returned even if another thread sets it in
    // between.
    int set = targetFrameRate;
    if (set > 0) return set;
    auto configured = AppConfig::Int("app.targetFrameRate", defaultFrameRate);
    // Only 1 to 1000 is accepted, checked before narrowing to int: 144 is used, 0 or 5000 gives
    // 60.
    return configured > 0 && configured <= 1000 ? static_cast<int>(configured) : defaultFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0;
}

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

} // namespace Ostrel::Platform
