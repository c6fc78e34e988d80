/*
 * Turns frame counts, spans of time and conditions into repeated Engine::step calls of one fixed
 * length.
 */
#include "platform/core/FrameDriver.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace Ostrel::Platform {

FrameDriver::FrameDriver(Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {}

void FrameDriver::advance(int frames) {
    for (int i = 0; i < frames; ++i) engine_.step(frameSeconds_);
}

void FrameDriver::advanceSeconds(double seconds) {
    // Rounds up to whole frames; the 1e-9 absorbs division error, so a quotient a hair above 60
    // gives 60 frames, while 60.5 gives 61.
    advance(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

bool FrameDriver::runUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        engine_.step(frameSeconds_);
    }
    return predicate();
}

} // namespace Ostrel::Platform
