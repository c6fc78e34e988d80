#pragma once
// Rng: a per-object uniform generator (the board's and the smart drop's),
// seeded from the process seed when created unless given a seed.

#include <cstdint>
#include <random>

namespace Ostrel::Platform {

class Rng {
public:
    Rng();
    explicit Rng(std::uint64_t seed);

    void Reseed(std::uint64_t seed);
    // 0 .. 2^31-2, as the classic generator gives.
    int Next();
    // 0 .. max-1 (0 when max <= 0).
    int Next(int maxExclusive);
    // min .. max-1 (min when max <= min).
    int Next(int minInclusive, int maxExclusive);
    // [0, 1)
    double NextDouble();
    // min .. max, both included.
    float Range(float minInclusive, float maxInclusive);

    // 32 uniform bits; also the shared source's engine.
    std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

} // namespace Ostrel::Platform
