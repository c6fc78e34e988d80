#pragma once
// CommandLine: the options of the game binary.
//
//   ostrel [--headless] [--frames N | --seconds S] [--seed N] [--data-dir DIR]
//          [--input FILE] [--screenshot FILE [--screenshot-frame N]]
//          [--level N] [--dump-state FILE] [--dev] [--no-lessons]
//          [--server-clock "YYYY-MM-DD HH:MM:SS"] [--help]
//
// Values follow their flag as the next argument or after '=' (--frames=60).
// Unknown flags, missing or bad values, and combinations that make no sense
// (--frames with --seconds, --screenshot-frame without --screenshot or past
// the last frame) are errors: Parse answers the message and the binary
// exits with code 2. A flag given twice keeps its last value.

#include <cstdint>
#include <optional>
#include <string>

namespace Ostrel::App {

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;        // -1: until the game quits (or --seconds)
    double seconds = -1.0;  // -1: not limited by time
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string inputFile;
    std::string screenshot;
    int screenshotFrame = -1; // -1: after the last frame
    int level = 0;            // 0: the normal start; N: straight into level N
    std::string dumpState;    // at exit, the scene's state as JSON
    bool dev = false;         // the developer overlays (in any build)
    bool lessons = true;      // the guided lessons
    // The embedded server clock's start, UTC Unix seconds (development builds).
    std::optional<std::int64_t> serverClock;

    // Fills `options`; a message for unknown flags or bad values.
    static std::optional<std::string> Parse(int argc, char** argv, CommandLine& options);
    static std::string Usage();

    // The number of frames a headless run makes: --frames, or --seconds at
    // 60 frames a second (rounded up); -1 when neither is given.
    int headlessFrames() const;
};

} // namespace Ostrel::App
