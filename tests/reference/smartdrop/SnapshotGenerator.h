#pragma once
// SnapshotGenerator: random but consistent snapshots for comparing the two
// searches: sizes up to 16 x 16, every piece kind a snapshot knows, locks
// with side letters, walls, placeholders, bubbles, letters, and boards with
// very few plain dots. A seed gives the same snapshot every time.

#include "pieces/SmartDropSnapshot.h"

#include <cstdint>

class SnapshotGenerator {
public:
    enum class Profile { Mixed, Plain, FewDots, Obstacles };

    static SmartDropSnapshot Make(std::uint64_t seed);
    static SmartDropSnapshot Make(std::uint64_t seed, Profile profile, int width, int height, bool isSmart);

    // A full 16 x 16 board of plain dots with a few specials and obstacles.
    static SmartDropSnapshot FullBoard(std::uint64_t seed);
    // A full 16 x 16 board of five colours (a few under layers) and a few
    // specials, no obstacle: every row and column is one run of 16.
    static SmartDropSnapshot OpenBoard(std::uint64_t seed);
    // A 16 x 16 refill: `placeholders` new dots in the top cells of the
    // columns, left to right, and `plainDots` plain dots among obstacles below.
    static SmartDropSnapshot Refill(std::uint64_t seed, int placeholders, int plainDots);
    // The open board with every other piece kind set among its dots: toys in
    // line with baskets, letters with letter baskets of their character,
    // eggs, generators and blocks beside dots, walls, two 2 x 2 tubs and a
    // 3 x 3 monster; for a refill, six new dots at the top of columns 4 to 6.
    static SmartDropSnapshot EveryKind(std::uint64_t seed, bool refill);
};
