#pragma once
// StateDump: what `--dump-state FILE` writes when the game ends: the active
// scene and, on a level, the board as tests and tools read it (level, busy
// state, status, moves left, the 19 goal counters in goal order, and every
// cell of the visible board with its cell kind, piece kind, layers and lock),
// the id and last letter of the running attempt's play record, the joker
// stocks, and the running lesson step with the cells it lets be touched.

#include <filesystem>
#include <string>

namespace Ostrel::App {

class StateDump {
public:
    StateDump() = delete;

    // The state now, as JSON text.
    static std::string Json();
    // Writes it; false (with an error logged) when the file cannot be written.
    static bool Write(const std::filesystem::path& file);
};

} // namespace Ostrel::App
