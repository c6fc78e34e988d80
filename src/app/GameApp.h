#pragma once
// GameApp: runs the game from its command line: the engine, the start
// scene, and the frame loop, windowed or headless.
//
// Windowed: SDL video and a window (SdlRenderBackend); each frame pumps
// SDL's events (window events here, the rest to the input system), steps the
// engine by the real frame time, and paces to Application::TargetFrameRate.
// Losing focus or being minimised raises AppLifecycle's pause, getting
// focus back (or being restored) its resume, closing the window its quit,
// and then the loop ends. Minimised, hidden or unfocused, the loop runs at
// about ten frames a second (FramePacer); minimised or hidden, nothing is
// drawn. A still screen is not drawn again (SdlRenderBackend); an uncovered
// window is. Without a display (neither DISPLAY nor WAYLAND_DISPLAY,
// or SDL video failing) it says so and answers 1.
//
// Headless: no window; frames of exactly 1/60 s without sleeping; nothing is
// drawn except the screenshot frame, rendered by SoftwareRenderBackend.
//
// --screenshot: after the frame named by --screenshot-frame, or after the
// last frame, the frame is rendered at the 1080 x 1920 reference size with
// the software renderer and written as a PNG; a failed write answers 1.

#include "app/CommandLine.h"
#include "platform/input/ScriptedInput.h"

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace Ostrel::Platform {
class Engine;
}

namespace Ostrel::App {

class GameApp {
public:
    explicit GameApp(CommandLine options) : options_(std::move(options)) {}

    // The exit code: 0 done; 1 the game could not run or finish its outputs
    // (no display, a window that would not open, a data folder it cannot
    // write to, a screenshot or state dump not written); 2 a bad input script
    // (missing, not a regular file, over ScriptedInput::kMaxFileBytes, or
    // malformed) or a --level without its level file. A bad command line is
    // refused with 2 before the game is made (main.cpp).
    int Run();

    // Ends the loop after the current frame (signals, the game's quit).
    static void RequestQuit();

    // Registers the scenes and loads the first one as the options ask: the
    // normal start, or (--level N) the start straight on level N through
    // the menu scene's managers, and the developer overlays with --dev. On
    // the current engine; false, with the message written, when --level
    // names no level.
    static bool StartScene(const CommandLine& options);

private:
    int runHeadless(Platform::Engine& engine);
    int runWindowed(Platform::Engine& engine);
    bool takeScreenshot(Platform::Engine& engine);
    // Schedules the input script read and parsed at the start of Run.
    void loadInput(Platform::Engine& engine);
    void feedEvent(Platform::Engine& engine, const SDL_Event& event, void* window);

    CommandLine options_;
    std::vector<Platform::ScriptedInput::Step> inputSteps_;
    bool screenshotTaken_ = false;
};

} // namespace Ostrel::App
