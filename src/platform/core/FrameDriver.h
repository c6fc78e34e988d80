#pragma once
// FrameDriver: runs the engine's frame loop at a fixed frame time without
// sleeping. Every scenario test and the headless game use it.

#include <functional>

namespace Ostrel::Platform {

class Engine;

class FrameDriver {
public:
    explicit FrameDriver(Engine& engine, double frameSeconds = 1.0 / 60.0);

    double frameSeconds() const { return frameSeconds_; }
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    void advance(int frames = 1);
    // Enough whole frames to cover `seconds` of real time.
    void advanceSeconds(double seconds);
    // Runs frames until the predicate holds (checked before each frame), at
    // most `maxFrames`; tells whether it came to hold.
    bool runUntil(const std::function<bool()>& predicate, int maxFrames = 600);

private:
    Engine& engine_;
    double frameSeconds_;
};

} // namespace Ostrel::Platform
