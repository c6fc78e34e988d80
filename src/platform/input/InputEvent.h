#pragma once
// InputEvent: one raw event waiting for the next input snapshot. The event
// sources (the SDL window pump, the scripted source) turn what they receive
// into these, already in screen pixels with the origin at the bottom-left.

#include "platform/core/Vector2.h"
#include "platform/input/Key.h"

#include <cstdint>
#include <string>

namespace Ostrel::Platform {

struct InputEvent {
    enum class Kind {
        PointerDown, // a mouse (or scripted pointer) button goes down at `position`
        PointerMove, // the mouse moves to `position`
        PointerUp,   // a mouse button goes up at `position`
        FingerDown,  // finger `finger` touches at `position`
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        Text,        // typed text (UTF-8) in `text`
        Scroll,      // wheel movement in `position` (notches; y up)
    };

    Kind kind = Kind::PointerMove;
    int button = 0;            // 0 primary, 1 secondary, 2 middle, 3 and 4 extra
    std::int64_t finger = 0;   // the source's finger identity
    Vector2 position;
    Key key = Key::None;
    std::string text;
};

} // namespace Ostrel::Platform
