#pragma once
// StableAnim: the small "x3" that pops up where the board counts oranges
// for the weekly track, rises and is gone. Its child 0 carries the label.

#include "platform/core/Component.h"

#include <string>

class StableAnim : public Ostrel::Platform::Component {
public:
    static constexpr float kGrow = 0.1f;   // seconds to full size
    static constexpr float kRise = 1.0f;   // seconds to rise by one unit
    static constexpr float kShrink = 0.15f; // seconds to vanish after the rise

    void Play(int amount);
    static std::string Text(int amount) { return "x" + std::to_string(amount); }
};
