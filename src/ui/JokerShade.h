#pragma once
// JokerShade: the dark overlay behind an armed joker, drawn around the board
// rather than over it. The interface always draws above the world, so the
// board cannot be lifted above a dark sheet; instead four shades frame the
// board's window (its cells and their border) and leave it clear.
//
// The overlay's own image carries the colour the joker bar fades in and out
// and is not drawn itself; every late update the shades take its colour and
// follow the board as the camera shows it. Nothing takes presses here: the
// board below and the joker bar stay pressable.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>

namespace Ostrel::Platform {
class Image;
class RectTransform;
} // namespace Ostrel::Platform

namespace Ostrel::UserInterface {

class JokerShade : public Platform::Component {
public:
    // ---- Set in the scene ---------------------------------------------------------
    // The overlay's image (disabled: only its colour counts).
    Platform::Ref<Platform::Image> colour;
    // Below and above the board (as wide as it), left and right of it (the
    // screen's height); stretched by their anchors inside a rectangle that
    // fills the screen.
    std::array<Platform::Ref<Platform::Image>, 4> shades;

    // World units left clear around the cells, for the board's border.
    static constexpr float kBorderMargin = 0.15f;

protected:
    void LateUpdate() override;
};

} // namespace Ostrel::UserInterface
