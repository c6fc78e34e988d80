/*
 * Turns the game binary's arguments into a CommandLine record, or into one message saying why they
 * can't be used. Parse walks the arguments once, left to right, writing into the caller's record
 * as it goes; flags are checked against each other only after the walk, so their order doesn't
 * matter. Numbers pass through parseNumber, which takes the whole text or refuses it.
 * headlessFrames turns a time limit into a frame count, and Parse uses it too, to check the
 * screenshot frame.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <cmath>
#include <string_view>

namespace Ostrel::App {
namespace {
// Accepts a number only if it fills the whole text: from_chars stops at the first character it
// can't use, so the end is compared as well. "60" passes; "60x" fails, though out already holds 60
// by then, so out means nothing after a false.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD HH:MM:SS" as UTC Unix seconds; nothing for anything else
// (a day the month does not have included).
[[maybe_unused]] std::optional<std::int64_t> ParseClock(std::string_view text) {
    // Length and separators are settled first, which keeps the fixed substr offsets below in
    // range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!parseNumber(text.substr(0, 4), y) || !parseNumber(text.substr(5, 2), mo) || !parseNumber(text.substr(8, 2), d) ||
        !parseNumber(text.substr(11, 2), h) || !parseNumber(text.substr(14, 2), mi) || !parseNumber(text.substr(17, 2), s)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    // year_month_day holds an impossible date such as 2023-02-30 without complaint; only ok()
    // tells, so the conversion to sys_days has to wait for it.
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // Days since 1970-01-01 in seconds, plus the time of day. "1970-01-02 00:01:05" gives 86400 +
    // 0 + 60 + 5 = 86465.
    return sys_days{date}.time_since_epoch().count() * 86400LL + h * 3600LL + mi * 60LL + s;
}
} // namespace

std::string CommandLine::Usage() {
    return "usage: ostrel [--headless] [--frames N | --seconds S] [--seed N] [--data-dir DIR]\n"
           "              [--input FILE] [--screenshot FILE [--screenshot-frame N]]\n"
           "              [--level N] [--dump-state FILE] [--dev] [--no-lessons]\n"
           "              [--server-clock \"YYYY-MM-DD HH:MM:SS\"]\n"
           "  --headless             run without a window or sound; frames advance at 1/60 s without sleeping\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds (headless: S x 60 frames)\n"
           "  --seed N               seed every random source (a replayable run)\n"
           "  --data-dir DIR         the player's data folder (default: $XDG_DATA_HOME/ostrel)\n"
           "  --input FILE           play pointer input from FILE: lines '<seconds> down|move|up <x> <y>'\n"
           "                         (pixels of the 1080 x 1920 reference, origin top-left)\n"
           "  --screenshot FILE      after the run, save the frame as a PNG of 1080 x 1920\n"
           "  --screenshot-frame N   take the screenshot after frame N instead (1 = the first frame)\n"
           "  --level N              start straight on level N, skipping the menu (development and tests)\n"
           "  --dump-state FILE      at exit, write the scene's state as JSON (the board's cells on a level)\n"
           "  --dev                  show the developer overlays (the gear on the moves tile, the grid labels)\n"
           "  --no-lessons           no guided lessons: the lesson levels play as free boards\n"
           "  --server-clock TIME    start the embedded server clock at TIME, UTC \"YYYY-MM-DD HH:MM:SS\"\n"
           "                         (development builds)\n"
           "  --help                 this text\n";
}

// A frame count wins over seconds, and 0 counts as given. 0.5 s makes 30 frames; 0.51 s makes
// 30.6, rounded up to 31. The 1e-9 keeps a product that rounding left a hair above a whole number
// from adding a frame.
int CommandLine::headlessFrames() const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) return static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
    return -1;
}

// The record isn't reset first: fields whose flag is absent keep the caller's values, and after an
// error the flags read so far stay written.
std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& options) {
    bool sawFrames = false, sawSeconds = false, sawShotFrame = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Split at the first '=' only, so --data-dir=a=b has the value a=b. With --input= the
            // value is empty but present, so the next argument is not taken in its place.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Without an inline value this takes the next argument and moves i past it, so the loop
        // doesn't read it as a flag. Call it once per flag; a second call would swallow another
        // argument. The text isn't inspected here: in "--frames -3" the -3 reaches the range
        // check.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // Without this, --headless=no would turn headless on.
        auto noValue = [&]() -> std::optional<std::string> {
            if (inlineValue) return std::string(arg) + " takes no value";
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            if (auto e = noValue()) return e;
            // The walk goes on after --help, so a bad flag later in the line still answers its
            // message.
            options.help = true;
        } else if (arg == "--headless") {
            if (auto e = noValue()) return e;
            options.headless = true;
        } else if (arg == "--dev") {
            if (auto e = noValue()) return e;
            options.dev = true;
        } else if (arg == "--no-lessons") {
            if (auto e = noValue()) return e;
            options.lessons = false;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v || !parseNumber(*v, options.frames) || options.frames < 0) {
                return "--frames needs a whole number of frames (0 or more)";
            }
            sawFrames = true;
        } else if (arg == "--seconds") {
            auto v = value();
            double s = -1.0;
            // from_chars also reads "inf" and "nan", hence isfinite. The ceiling of 1e7 seconds is
            // 6e8 frames at 60 a second, which still fits the int of headlessFrames.
            if (!v || !parseNumber(*v, s) || !std::isfinite(s) || s < 0.0 || s > 1e7) {
                return "--seconds needs a number of seconds (0 or more)";
            }
            options.seconds = s;
            sawSeconds = true;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            auto v = value();
            if (!v || !parseNumber(*v, seed)) return "--seed needs a whole number (0 or more)";
            options.seed = seed;
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return "--data-dir needs a folder";
            options.dataDir = std::string(*v);
        } else if (arg == "--input") {
            auto v = value();
            if (!v || v->empty()) return "--input needs a file";
            options.inputFile = std::string(*v);
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return "--screenshot needs a file name for the PNG";
            options.screenshot = std::string(*v);
        } else if (arg == "--screenshot-frame") {
            auto v = value();
            if (!v || !parseNumber(*v, options.screenshotFrame) || options.screenshotFrame < 1) {
                return "--screenshot-frame needs a frame number (1 or more)";
            }
            sawShotFrame = true;
        } else if (arg == "--level") {
            auto v = value();
            if (!v || !parseNumber(*v, options.level) || options.level < 1) {
                return "--level needs a level number (1 or more)";
            }
        } else if (arg == "--server-clock") {
#ifdef NDEBUG
            return std::string("--server-clock is only in development builds");
#else
            auto v = value();
            options.serverClock = v ? ParseClock(*v) : std::nullopt;
            if (!options.serverClock) return "--server-clock needs a UTC time \"YYYY-MM-DD HH:MM:SS\"";
#endif
        } else if (arg == "--dump-state") {
            auto v = value();
            if (!v || v->empty()) return "--dump-state needs a file name for the JSON";
            options.dumpState = std::string(*v);
        } else {
            // Quotes argv[i] rather than arg, so the message keeps any '=value' the player typed.
            return "unknown option '" + std::string(argv[i]) + "'";
        }
    }
    if (sawFrames && sawSeconds) return "--frames and --seconds cannot be used together";
    if (sawShotFrame && options.screenshot.empty()) return "--screenshot-frame needs --screenshot FILE";
    if (sawShotFrame && sawFrames && options.screenshotFrame > options.frames) {
        return "--screenshot-frame " + std::to_string(options.screenshotFrame) + " is after the last frame (" +
               std::to_string(options.frames) + ")";
    }
    // Only a headless run has a frame count known in advance from seconds: 2 s is 120 frames, so
    // frame 121 is refused. A windowed run is timed by the clock and can't be checked here.
    if (sawShotFrame && sawSeconds && options.headless && options.screenshotFrame > options.headlessFrames()) {
        return "--screenshot-frame " + std::to_string(options.screenshotFrame) + " is after the last frame (" +
               std::to_string(options.headlessFrames()) + ")";
    }
    return std::nullopt;
}

} // namespace Ostrel::App
