/*
 * Runs the game from start to exit code for one set of parsed options. Run prepares the data
 * folder, engine, store and first scene, then hands the engine to one of two loops: runHeadless
 * advances a fixed number of frames without drawing, while runWindowed handles SDL events, draws,
 * and steps by measured time. Both loops schedule the scripted input first, watch the shared quit
 * flag, and use takeScreenshot, which draws off-screen and so works without a window.
 */
#include "app/GameApp.h"

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/cloud/CloudStore.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "scenes/GameScenes.h"
#include "app/StateDump.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudFunctions.h"

#include "app/FramePacer.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Ostrel::App {
using namespace Platform;

namespace {
// Shared by RequestQuit and both loops; atomic, so a request may come from another thread.
std::atomic<bool> quitRequested{false};

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
} // namespace

// Only raises the flag. The loops test it between frames, so the current frame finishes and Run
// still goes through its normal exit, saving included.
void GameApp::RequestQuit() { quitRequested = true; }

// Answers the process exit code: 2 for an unreadable input script or a level that can't start, 1
// for a data folder, display, screenshot or state dump that failed, otherwise 0.
int GameApp::Run() {
    // Clears a request left from an earlier run, which would end this one before its first frame.
    quitRequested = false;
    if (!options_.inputFile.empty()) {
        // Read and parsed now, so a bad script stops the run before it starts.
        inputSteps_.clear();
        if (auto error = ScriptedInput::ReadFile(options_.inputFile, inputSteps_)) {
            std::fprintf(stderr, "ostrel: %s\n", error->c_str());
            return 2;
        }
    }
    if (!options_.dataDir.empty()) DataFolder::Set(options_.dataDir);
    // Checked after the folder is chosen and before the engine is built, so a folder that can't be
    // used ends the run with nothing to undo.
    if (auto error = DataFolder::Check()) {
        std::fprintf(stderr, "ostrel: %s\n", error->c_str());
        return 1;
    }

    // Headless runs replay frame for frame: each frame waits for the store.
    Engine engine({.seed = options_.seed, .settleBackgroundWork = options_.headless});
    // Preferences reach the disk when the game ends, whichever way it ends.
    struct SavePrefsOnExit {
        // Declared after the engine, so it is destroyed before it: the save happens while the
        // engine still exists, on the early return below as well.
        ~SavePrefsOnExit() { PlayerPrefs::Save(); }
    } savePrefsOnExit;
    Log::Info("ostrel: seed " + std::to_string(Random::ProcessSeed()));
    // A new data folder gets the game-wide configuration documents; existing
    // ones gain only what they lack.
    CloudStore::DefaultInstance().SeedMissingDefaults(AssetFolder::Path("config/store"));
    // Set before the first scene loads, so the scene doesn't start on another time.
    if (options_.serverClock) {
        CloudFunctions::StartEmbeddedClockAt(std::chrono::system_clock::time_point{std::chrono::seconds{*options_.serverClock}});
    }
    if (!StartScene(options_)) return 2;
    int code = options_.headless ? runHeadless(engine) : runWindowed(engine);
    // Runs while the engine is still alive, and even after a failed run. A failed dump turns code
    // 0 into 1 but leaves an earlier failure code as it is.
    if (!options_.dumpState.empty() && !StateDump::Write(options_.dumpState) && code == 0) code = 1;
    return code;
}

// Scenes are registered and the lessons switch set before a level is chosen or a scene loaded.
// False means the level was refused; the message is already printed, and Run answers 2.
bool GameApp::StartScene(const CommandLine& options) {
    Scenes::GameScenes::Register(options.dev);
    Scenes::GameScenes::SetLessons(options.lessons);
    if (options.level > 0) {
        if (auto error = Scenes::GameScenes::StartOnLevel(options.level)) {
            std::fprintf(stderr, "ostrel: %s\n", error->c_str());
            return false;
        }
        // Straight into a level: the player signed in as the start scene
        // would do it; the menu scene's managers and interface take it from there.
        if (!CloudAuth::DefaultInstance().CurrentUser()) (void)CloudAuth::DefaultInstance().SignInAnonymouslyAsync();
    }
    SceneManager::LoadScene(Scenes::GameScenes::First());
    return true;
}

// The answer of system() is dropped: the call is there to have the input system in place before
// steps are scheduled.
void GameApp::loadInput(Engine& engine) {
    engine.system<InputSystem>();
    for (const ScriptedInput::Step& step : inputSteps_) ScriptedInput::Schedule(step.seconds, step.action, step.x, step.y);
}

// windowBackend must point to an SdlRenderBackend, since the cast can't check it; runWindowed
// passes its own window. The event is copied because its coordinates are rewritten in place.
void GameApp::feedEvent(Engine&, const SDL_Event& original, void* windowBackend) {
    // Pointer coordinates go to the input system in the game view's pixels
    // (mouse) or normalised to the view (fingers), so the letterbox bars and
    // high-DPI scaling are already accounted for.
    auto& window = *static_cast<SdlRenderBackend*>(windowBackend);
    SizeI view = window.size();
    SDL_Event event = original;
    auto toView = [&](Sint32& x, Sint32& y) {
        Vector2 v = window.toView(float(x), float(y));
        x = Sint32(std::lround(v.x));
        y = Sint32(std::lround(v.y));
    };
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // A movement has no position, so it is mapped as a point and the mapped origin taken away,
        // which cancels the letterbox offset. If x maps to (x - 100) * 2, a step of 5 gives -190 -
        // (-200) = 10.
        Vector2 origin = window.toView(0, 0);
        Vector2 step = window.toView(float(event.motion.xrel), float(event.motion.yrel));
        toView(event.motion.x, event.motion.y);
        event.motion.xrel = Sint32(std::lround(step.x - origin.x));
        event.motion.yrel = Sint32(std::lround(step.y - origin.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: toView(event.button.x, event.button.y); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Fingers arrive as fractions of the window. They are mapped to view pixels, then divided
        // by the view's size to become fractions of the view; the deltas lose the mapped origin,
        // as for the mouse.
        Vector2 origin = window.normalisedToView(0, 0);
        Vector2 at = window.normalisedToView(event.tfinger.x, event.tfinger.y);
        Vector2 step = window.normalisedToView(event.tfinger.dx, event.tfinger.dy);
        event.tfinger.x = at.x / float(view.width);
        event.tfinger.y = at.y / float(view.height);
        event.tfinger.dx = (step.x - origin.x) / float(view.width);
        event.tfinger.dy = (step.y - origin.y) / float(view.height);
        break;
    }
    default: break;
    }
    InputSystem::HandleSdlEvent(event);
}

bool GameApp::takeScreenshot(Engine& engine) {
    // Set before the attempt, so a failed shot isn't tried again when the loop ends.
    screenshotTaken_ = true;
    // The reference size, whatever the window's: the frame is drawn again
    // off-screen with the Screen at that size, then the window's size is back.
    int width = Screen::width(), height = Screen::height();
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
    bool ok = false;
    {
        SoftwareRenderBackend backend(Screen::referenceWidth, Screen::referenceHeight);
        if (backend.ok()) {
            engine.system<RenderSystem>().drawFrame(backend);
            ok = backend.savePng(options_.screenshot);
        }
    }
    // Restored whether or not the shot succeeded, because the running game goes on using the
    // Screen's size.
    Screen::setSize(width, height);
    if (ok) {
        Log::Info("ostrel: screenshot written to " + options_.screenshot);
    } else {
        std::fprintf(stderr, "ostrel: could not write the screenshot '%s'\n", options_.screenshot.c_str());
    }
    return ok;
}

int GameApp::runHeadless(Engine& engine) {
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
    auto& render = engine.system<RenderSystem>();
    render.setBackend(nullptr); // cheap frames: nothing is drawn
    engine.system<AudioSystem>(); // silent
    loadInput(engine);
    FrameDriver driver(engine);
    const int frames = options_.headlessFrames();
    const bool wantShot = !options_.screenshot.empty();
    bool ok = true;
    // A count of -1 runs until a quit is requested, and 0 skips the loop altogether.
    for (int frame = 1; !quitRequested && (frames < 0 || frame <= frames); ++frame) {
        driver.advance(1);
        // takeScreenshot stands on the left of && so that it runs whatever ok holds.
        if (wantShot && options_.screenshotFrame == frame) ok = takeScreenshot(engine) && ok;
    }
    // Covers the default, where screenshotFrame is -1 and matches no frame, and a run that quit
    // before reaching the chosen frame.
    if (wantShot && !screenshotTaken_) ok = takeScreenshot(engine) && ok;
    AppLifecycle::RaiseQuit();
    return ok ? 0 : 1;
}

int GameApp::runWindowed(Engine& engine) {
    // SDL_VIDEODRIVER set by hand lets the run go on without a display, for drivers that need
    // none, such as SDL's dummy driver.
    if (!hasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "ostrel: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "        Run with --headless to play without a window, e.g.\n"
                     "        ostrel --headless --frames 60 --screenshot shot.png\n");
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ostrel: cannot open the display: %s\n        Run with --headless to play without a window.\n",
                     SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        SdlRenderBackend window;
        if (!window.ok()) {
            std::fprintf(stderr, "ostrel: %s\n", window.error().c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        auto& render = engine.system<RenderSystem>();
        // The renderer now points at a local object, so it must be detached before this block
        // ends.
        render.setBackend(&window);
        // A still screen is left as shown; screenshots draw on their own.
        render.setSkipStillFrames(true);
        InputSystem::SetPointerSpace(Screen::width(), Screen::height());
        loadInput(engine);
        auto& audio = engine.system<AudioSystem>();
        audio.OpenDevice();
        auto pauseAudio = AppLifecycle::OnPause([&audio](bool paused) { audio.setPaused(paused); });
        FramePacer pacer(&Application::TargetFrameRate);
        const auto started = FramePacer::Clock::now();
        bool minimised = false;
        bool hidden = false;
        bool unfocused = false;
        bool quit = code != 0;
        // The first step has no measured time yet and assumes a sixtieth of a second; later steps
        // use what the pacer measured.
        double frameSeconds = 1.0 / 60.0;
        for (int frame = 1; !quit && !quitRequested; ++frame) {
            SDL_Event event;
            bool got = SDL_PollEvent(&event);
            // The whole queue is emptied before the step, so one frame sees all input that has
            // arrived. Window events are handled here; the others, apart from quit, go to
            // feedEvent.
            while (got) {
                if (event.type == SDL_QUIT) {
                    quit = true;
                } else if (event.type == SDL_WINDOWEVENT) {
                    switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        unfocused = true;
                        AppLifecycle::RaisePause(true);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
                    case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised = true;
                        AppLifecycle::RaisePause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        // The two events clear different flags, and the game resumes only if the
                        // window isn't minimised. If focus returns first, the pause stays until
                        // the restore arrives.
                        if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimised = false;
                        else unfocused = false;
                        if (!minimised) AppLifecycle::RaisePause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // The backend takes the new size first; the pointer space is then read
                        // from Screen.
                        window.refreshSize();
                        InputSystem::SetPointerSpace(Screen::width(), Screen::height());
                        break;
                    // Needed because still frames are skipped: an uncovered window might otherwise
                    // not be painted again.
                    case SDL_WINDOWEVENT_EXPOSED: window.redrawNextFrame(); break;
                    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                    default: break;
                    }
                } else {
                    feedEvent(engine, event, &window);
                }
                got = SDL_PollEvent(&event);
            }
            if (quit) break;
            // Minimised, hidden or unfocused: about ten frames a second.
            pacer.setBackground(minimised || hidden || unfocused);
            // An unfocused window may still be visible, so it keeps drawing at the slow rate.
            // Minimised or hidden, the game is stepped but not drawn.
            render.setDrawingEnabled(!minimised && !hidden);
            engine.step(frameSeconds);
            if (!options_.screenshot.empty() && options_.screenshotFrame == frame && !takeScreenshot(engine)) code = 1;
            // Measured by the real clock, unlike the headless frame count. Both limits are tested
            // after the step, so --frames 0 still makes one frame here.
            bool timeUp = options_.seconds >= 0.0 &&
                          std::chrono::duration<double>(FramePacer::Clock::now() - started).count() >= options_.seconds;
            if ((options_.frames >= 0 && frame >= options_.frames) || timeUp) break;
            frameSeconds = pacer.wait();
        }
        if (!options_.screenshot.empty() && !screenshotTaken_ && !takeScreenshot(engine)) code = 1;
        // Quit handlers run while the window and audio are still in place. The pause handler is
        // removed before the device closes, and the renderer lets go of the window before it is
        // destroyed.
        AppLifecycle::RaiseQuit();
        AppLifecycle::Remove(pauseAudio);
        audio.CloseDevice();
        render.setBackend(nullptr);
    }
    // Comes after the block, so the window is already destroyed when SDL's video goes down.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

} // namespace Ostrel::App
