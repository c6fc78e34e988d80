#include "platform/core/Rng.h"

#include "platform/core/Random.h"

namespace Ostrel::Platform {

Rng::Rng() : Rng(Random::NextSeed()) {}

Rng::Rng(std::uint64_t seed) { Reseed(seed); }

void Rng::Reseed(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

int Rng::Next() { return static_cast<int>(bits() % 2147483647u); }

int Rng::Next(int maxExclusive) { return maxExclusive <= 0 ? 0 : Next(0, maxExclusive); }

int Rng::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((bits() * span) >> 32));
}

double Rng::NextDouble() { return bits() / 4294967296.0; }

float Rng::Range(float minInclusive, float maxInclusive) {
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * (bits() / 4294967295.0));
}

} // namespace Ostrel::Platform
