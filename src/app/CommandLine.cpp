#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace Ostrel::App {
namespace {
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

std::string CommandLine::Usage() {
    return "usage: ostrel [options]\n"
           "  --headless        run without a window or sound; frames advance at 1/60 s without sleeping\n"
           "  --frames N        stop after N frames\n"
           "  --seed N          seed every random source (a replayable run)\n"
           "  --data-dir DIR    the player's data folder (default: $XDG_DATA_HOME/ostrel)\n"
           "  --help            this text\n";
}

std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view flag) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)flag;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, options.frames) || options.frames < 0) {
                return "--frames needs a whole number of frames (0 or more)";
            }
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            auto v = value(arg);
            if (!v || !parseNumber(*v, seed)) return "--seed needs a whole number";
            options.seed = seed;
        } else if (arg == "--data-dir") {
            auto v = value(arg);
            if (!v || v->empty()) return "--data-dir needs a folder";
            options.dataDir = std::string(*v);
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
    }
    return std::nullopt;
}

} // namespace Ostrel::App
