#pragma once
// CommandLine: the options of the game binary.

#include <cstdint>
#include <optional>
#include <string>

namespace Ostrel::App {

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1; // -1: until the game quits
    std::optional<std::uint64_t> seed;
    std::string dataDir;

    // Fills `options`; a message for unknown flags or bad values.
    static std::optional<std::string> Parse(int argc, char** argv, CommandLine& options);
    static std::string Usage();
};

} // namespace Ostrel::App
