#pragma once
// PlaceholderStartScene: a stand-in first scene: a demo board drawn from the
// art (checkered tiles, the border frame, coloured dots and specials, a few
// sparkles and a label), so the window and the screenshots show something
// until the game's own start scene replaces it.
//
// BuildBoard is also what the render benchmark draws.

#include <cstdint>

namespace Ostrel::Scenes {

class PlaceholderStartScene {
public:
    static constexpr const char* Name = "PlaceholderStart";

    // Registers the scene under Name.
    static void Register();
    // Builds a camera framing a width x height board, the board, and
    // `particles` live particles, in the scene being built (or the active one).
    static void BuildBoard(int width, int height, int particles, std::uint64_t seed = 7);
};

} // namespace Ostrel::Scenes
