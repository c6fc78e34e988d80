/*
 * Forwards to Random::Range, where the argument types decide between float and integer ranges.
 */
#include "foundation/RandomGenaretor.h"

#include "platform/core/Random.h"

float RandomGenaretor::FloatRandom(float min, float max) { return Ostrel::Platform::Random::Range(min, max); }

int RandomGenaretor::IntRandom(int min, int max) { return Ostrel::Platform::Random::Range(min, max); }
