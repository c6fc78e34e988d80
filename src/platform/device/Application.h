#pragma once
// Application: what the game asks about the program it runs in: the platform,
// the version it was built as, and the frame-rate target the app loop paces to.

#include <string>

namespace Ostrel::Platform {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform Platform();
    // False on this desktop build: no vibration, no phone-only services.
    static bool IsMobilePlatform();
    // The version the build was made as ("1.0.0"), compared by the version gate.
    static std::string Version();

    // Frames per second the app loop aims for; until set, "app.targetFrameRate"
    // from the configuration (60). Zero or less means that default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

const char* ToString(RuntimePlatform platform);

} // namespace Ostrel::Platform
