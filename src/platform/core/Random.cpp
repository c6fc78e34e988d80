/*
 * The range calls draw from one shared generator, while NextSeed works from the process seed and a
 * counter, so handing out seeds does not disturb the shared draws.
 */
#include "platform/core/Random.h"

#include "platform/core/Rng.h"

namespace Ostrel::Platform {
namespace {
std::uint64_t processSeed = 0;
std::uint64_t seedsHandedOut = 0;

Rng& shared() {
    // The explicit seed avoids Rng's default constructor, which would use up a value from
    // NextSeed.
    static Rng rng(0);
    return rng;
}

// splitmix64: spreads (seed, n) into independent seeds.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
} // namespace

void Random::SetProcessSeed(std::uint64_t seed) {
    processSeed = seed;
    seedsHandedOut = 0;
    shared().Reseed(mix(seed));
}

std::uint64_t Random::ProcessSeed() { return processSeed; }

// Without the inner mix, seed 1 with count 2 and seed 2 with count 1 would both combine to 3.
std::uint64_t Random::NextSeed() { return mix(processSeed ^ mix(++seedsHandedOut)); }

float Random::Range(float minInclusive, float maxInclusive) { return shared().Range(minInclusive, maxInclusive); }

int Random::Range(int minInclusive, int maxExclusive) { return shared().Next(minInclusive, maxExclusive); }

float Random::value() { return shared().Range(0.0f, 1.0f); }

} // namespace Ostrel::Platform
