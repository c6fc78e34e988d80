#pragma once
// Key: the keyboard keys the game and its tools read. A key is what the
// keyboard layout makes of it (the letter it types), as SDL's key codes give
// it; Alpha0..Alpha9 are the digit row, not the keypad.

#include <cstdint>

namespace Ostrel::Platform {

enum class Key : std::uint8_t {
    None,
    Backspace, Tab, Return, Escape, Space, Delete,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Home, End, PageUp, PageDown,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count // not a key: the number of keys
};

} // namespace Ostrel::Platform
