#pragma once
// Object tags the game compares against. Tags are set on templates in the
// scene editor, so these texts must match them exactly.

#include <string_view>

namespace Ostrel::Constans {

// ---- Tile border ends -------------------------------------------------------
// The trigger colliders at the ends of a tile's edge pieces; two neighbouring
// ends merge into one corner or hide each other.

// Top end of a vertical edge.
inline constexpr std::string_view VT = "VT";
// Lower end of a vertical edge.
inline constexpr std::string_view VD = "VD";
// Left end of a horizontal edge.
inline constexpr std::string_view HL = "HL";
// Right end of a horizontal edge.
inline constexpr std::string_view HR = "HR";
// A sprite mask a border end nudges and trims where it touches it.
inline constexpr std::string_view Mask = "Mask";

// ---- Interface --------------------------------------------------------------

// The tutorial's finger picture: the touch reader looks through it, so a
// press on the finger alone still reaches the board.
inline constexpr std::string_view TutorialFinger = "TutorialFinger";

} // namespace Ostrel::Constans
