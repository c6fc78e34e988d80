#pragma once
// RandomGenaretor: uniform random numbers from the engine's shared random
// source, for the straight fall's stagger, the effects' random choices and
// the prize wheel's spin. Seeded with the process seed, so a seed replays.

class RandomGenaretor {
public:
    RandomGenaretor() = delete;

    // From min to max, both ends included.
    static float FloatRandom(float min, float max);
    // From min included to max excluded; min when max <= min.
    static int IntRandom(int min, int max);
};
