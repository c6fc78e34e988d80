#pragma once
// Random: the shared random source of the game and its effects, and the
// process seed that every generator derives from.
//
// One process seed (set by --seed or a test) seeds the shared source and,
// through NextSeed(), every per-object generator (Rng) in creation order, so
// a seed and the same sequence of actions replay the same game.
// Float ranges include both ends; integer ranges exclude the maximum.

#include <cstdint>

namespace Ostrel::Platform {

class Random {
public:
    static void SetProcessSeed(std::uint64_t seed);
    static std::uint64_t ProcessSeed();
    // A seed for a new per-object generator.
    static std::uint64_t NextSeed();

    static float Range(float minInclusive, float maxInclusive);
    // min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // 0..1, both included.
    static float value();
};

} // namespace Ostrel::Platform
