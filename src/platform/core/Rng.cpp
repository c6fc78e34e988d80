#include "platform/core/Rng.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cstddef>

namespace Ostrel::Platform {
namespace {

// The seed sequence of a 64-bit seed's two halves, giving the very words
// std::seed_seq gives for them, without its heap list and with no division
// in its loops: every particle system and piece that draws seeds its own
// generator, a few dozen of them in a refill.
class TwoWordSeeds {
public:
    using result_type = std::uint_least32_t;
    explicit TwoWordSeeds(std::uint64_t seed)
        : words_{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)} {}
    static constexpr std::size_t size() { return 2; }

    template <class It>
    void generate(It begin, It end) const {
        const std::size_t n = static_cast<std::size_t>(end - begin);
        if (n == 0) return;
        const It b = begin;
        std::fill(begin, end, 0x8b8b8b8bu);
        const std::size_t t = n >= 623 ? 11 : n >= 68 ? 7 : n >= 39 ? 5 : n >= 7 ? 3 : (n - 1) / 2;
        const std::size_t p = (n - t) / 2;
        const std::size_t q = p + t;
        const std::size_t s = size();
        const std::size_t m = std::max(s + 1, n);
        auto mix = [](std::uint32_t x) { return x ^ (x >> 27); };
        // kn, kp, kq, km: k, k + p, k + q and k - 1, each mod n, stepped along.
        std::size_t kn = 0, kp = p % n, kq = q % n, km = n - 1;
        auto step = [&] {
            km = kn;
            if (++kn == n) kn = 0;
            if (++kp == n) kp = 0;
            if (++kq == n) kq = 0;
        };
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint32_t r1 = 1664525u * mix(b[kn] ^ b[kp] ^ b[km]);
            std::uint32_t r2 = r1;
            if (k == 0) r2 += static_cast<std::uint32_t>(s);
            else if (k <= s) r2 += static_cast<std::uint32_t>(kn) + words_[k - 1];
            else r2 += static_cast<std::uint32_t>(kn);
            b[kp] += r1;
            b[kq] += r2;
            b[kn] = r2;
            step();
        }
        for (std::size_t k = m; k < m + n; ++k) {
            const std::uint32_t r3 = 1566083941u * mix(b[kn] + b[kp] + b[km]);
            const std::uint32_t r4 = r3 - static_cast<std::uint32_t>(kn);
            b[kp] ^= r3;
            b[kq] ^= r4;
            b[kn] = r4;
            step();
        }
    }

private:
    std::uint32_t words_[2];
};

std::mt19937 seeded(std::uint64_t seed) {
    TwoWordSeeds seeds(seed);
    return std::mt19937(seeds);
}

} // namespace

Rng::Rng() : Rng(Random::NextSeed()) {}

Rng::Rng(std::uint64_t seed) : engine_(seeded(seed)) {}

void Rng::Reseed(std::uint64_t seed) {
    TwoWordSeeds seeds(seed);
    engine_.seed(seeds);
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
