// ostrel: the game's entry point.

#include "app/CommandLine.h"

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace Ostrel;

namespace {
std::atomic<bool> quitRequested{false};
void onSignal(int) { quitRequested = true; }
} // namespace

int main(int argc, char** argv) {
    App::CommandLine options;
    if (auto error = App::CommandLine::Parse(argc, argv, options)) {
        std::fprintf(stderr, "ostrel: %s\n\n%s", error->c_str(), App::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(App::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    if (!options.dataDir.empty()) Platform::DataFolder::Set(options.dataDir);
    Platform::Engine engine({.seed = options.seed});
    // Preferences reach the disk when the game ends, whichever way it ends.
    struct SavePrefsOnExit {
        ~SavePrefsOnExit() { Platform::PlayerPrefs::Save(); }
    } savePrefsOnExit;
    Platform::Log::Info("ostrel: seed " + std::to_string(Platform::Random::ProcessSeed()));
    if (options.headless) {
        Platform::FrameDriver driver(engine);
        for (int frame = 0; !quitRequested && (options.frames < 0 || frame < options.frames); ++frame) {
            driver.advance(1);
        }
        return 0;
    }
    // Paced to the target frame rate, sleeping the rest of each frame.
    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration<double>(1.0 / 60.0);
    auto last = Clock::now();
    auto next = last;
    for (int frame = 0; !quitRequested && (options.frames < 0 || frame < options.frames); ++frame) {
        auto now = Clock::now();
        engine.step(std::chrono::duration<double>(now - last).count());
        last = now;
        next += std::chrono::duration_cast<Clock::duration>(frameTime);
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
    return 0;
}
