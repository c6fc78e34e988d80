#pragma once
// Touch: one finger on the screen as the frame's input snapshot sees it.
//
// A touch is listed from the frame its finger comes down (Began) to the
// frame it lifts (Ended) inclusive, then dropped. In between it is Moved in
// a frame in which its position changed and Stationary otherwise. Canceled
// exists for completeness; SDL never cancels a touch, so nothing reports it.

#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable while the finger is down: the lowest id no other
    // listed touch holds, so the first finger of a gesture is 0.
    int fingerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Movement since the previous frame, screen pixels; zero when Began.
    Vector2 deltaPosition;
    // Real seconds since the previous frame's snapshot.
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Ostrel::Platform
