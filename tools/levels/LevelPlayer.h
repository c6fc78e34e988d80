#pragma once
// LevelPlayer: a headless player that proves a level can be won. It plays
// one level on the game scene's board (with its smart drop, its turn and its
// input layer, on fixed frame steps, without a window or sound) and always
// makes the move the board itself rates best: the slide of the largest group
// among the board's move potentials (the one its hint would light), or a tap
// on a special piece when the board rates that higher: a special piece the
// board would shine as a merge pair, or any special piece when no slide
// would make a special piece of its own. It never uses boosters or jokers.
//
// The engine is global to a process, so a play needs a process of its own:
// Play creates and ends one engine; the verify command runs each play in a
// child process.

#include <cstdint>
#include <filesystem>
#include <string>

class LevelPlayer {
public:
    LevelPlayer() = delete;

    struct Outcome {
        bool won = false;
        bool stuck = false;    // a turn never ended
        int movesLeft = 0;     // when the level was won
        int goalsLeft = 0;     // the goal counters still above 0, summed
        double longestTurn = 0; // seconds of game time, from the release to the board's rest
        std::string note;      // what went wrong, when something did
    };

    // Plays the level file with a fresh engine seeded by `seed` (no other
    // engine may exist). The board takes the level's own moveCount and
    // difficultyScore: no level document is read.
    static Outcome Play(const std::filesystem::path& file, std::uint64_t seed);

    // The outcome as one line and back, for a child process to report.
    static std::string Encode(const Outcome& outcome);
    static bool Decode(const std::string& line, Outcome& outcome);
};
