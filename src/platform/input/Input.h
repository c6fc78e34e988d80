#pragma once
// Input: what the player is doing this frame, read by the game and the UI.
//
// Everything here reads the snapshot InputSystem takes at the Input stage of
// each frame (after the fixed steps, before Start and Update), so every
// reader in a frame sees the same state; code in FixedUpdate sees the
// previous frame's snapshot. See InputSystem for how events are turned into
// the snapshot, the primary pointer and touches, the axes and the reset.
//
// Buttons: 0 primary (also the first finger on a touch screen), 1 secondary,
// 2 middle. Positions are screen pixels, origin bottom-left. Without an
// engine every reading is "nothing pressed".

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <string>
#include <string_view>

namespace Ostrel::Platform {

class Input {
public:
    // ---- Pointer ---------------------------------------------------------------
    // Pressed in this frame (true for exactly one frame per press).
    static bool GetMouseButtonDown(int button);
    // Held now; true in the press frame too, false in the release frame.
    static bool GetMouseButton(int button);
    // Released in this frame.
    static bool GetMouseButtonUp(int button);
    // z is 0. Kept where the pointer was last seen when nothing touches.
    static Vector3 mousePosition();
    // Wheel notches this frame; y positive away from the player.
    static Vector2 mouseScrollDelta();

    // ---- Touches ----------------------------------------------------------------
    static int touchCount();
    // Touch `index` (0 .. touchCount()-1) in the order the fingers touched.
    static Touch GetTouch(int index);

    // ---- Keys --------------------------------------------------------------------
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // A key or mouse button pressed in this frame.
    static bool anyKeyDown();
    // A key or mouse button held.
    static bool anyKey();
    // Text typed this frame (UTF-8), for text fields.
    static const std::string& inputString();

    // ---- Axes and reset -----------------------------------------------------------
    // "Mouse X", "Mouse Y": pointer movement this frame, screen pixels x 0.1;
    // "Mouse ScrollWheel"; "Horizontal", "Vertical" (-1, 0, 1 from keys).
    static float GetAxis(std::string_view axisName);
    // Everything reads as released and zero for the rest of this frame (the
    // coming frame when called between frames).
    static void ResetInputAxes();
};

} // namespace Ostrel::Platform
