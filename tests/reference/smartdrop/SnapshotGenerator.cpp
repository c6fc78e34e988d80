/*
 * Builds random boards for the smart drop tests, where one seed fixes every draw and so the whole
 * snapshot. The random makers fill a Builder cell by cell, then pass it to Finish, which draws
 * bubbles and counters and rebuilds the snapshot's lists; values a maker wants fixed are written
 * after that. EveryKind instead edits a finished OpenBoard and rebuilds the lists itself. All
 * draws of a board come from one Rng in sequence, so adding, removing or reordering a draw changes
 * every later value for the same seed.
 */
#include "reference/smartdrop/SnapshotGenerator.h"

#include "platform/core/Rng.h"

#include <algorithm>
#include <tuple>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Rng;

namespace {

// A snapshot under construction plus a layer flag for each cell, indexed alike. The flags live
// outside the snapshot until RebuildLists takes them. The member s must stay declared before
// layered, because the constructor sizes layered from s.type.
struct Builder {
    SmartDropSnapshot s;
    std::vector<std::uint8_t> layered;

    Builder(int w, int h) : s(SmartDropSnapshot::Empty(w, h)), layered(s.type.size(), 0) {}

    // Sets type and kind together so that they cannot disagree, and nothing else. Lock letters,
    // letters, multiDot and layer flags are up to the caller, after the Put.
    void Put(int x, int y, DotType t, TileKind k) {
        const auto i = static_cast<std::size_t>(s.Index(x, y));
        s.type[i] = t;
        s.kinds[i] = k;
    }
};

DotType RandomColour(Rng& rng, const std::vector<DotType>& colours) {
    return colours[static_cast<std::size_t>(rng.Next(static_cast<int>(colours.size())))];
}

// The argument of Next must equal the number of strings. Some sets name the same sides in two
// orders, such as TD and DT, so that a reader of the letters cannot depend on their order.
std::string RandomLetters(Rng& rng) {
    static const char* sets[] = {"", "T", "D", "L", "R", "TD", "LR", "TDLR", "DT", "RL", "TL", "DR"};
    return sets[rng.Next(12)];
}

void PlaceObstacle(Builder& b, Rng& rng, int x, int y) {
    const auto i = static_cast<std::size_t>(b.s.Index(x, y));
    static const char* letters[] = {"A", "B", "C"};
    // Rolls 0 to 14 have their own case and 15 falls to the default, a cell with no piece. Locks
    // come up twice, with random sides in case 1 and all four in case 14. Multi-cell kinds get a
    // single cell here, not a whole shape, and a MultiDot may carry multiDot 0.
    switch (rng.Next(16)) {
    case 0: b.Put(x, y, DotType::Wall, TileKind::Wall); break;
    case 1: b.Put(x, y, DotType::Lock, TileKind::Lock); b.s.lockTypes[i] = RandomLetters(rng); break;
    case 2: b.Put(x, y, DotType::Box, TileKind::Box); break;
    case 3: b.Put(x, y, DotType::SpecialBox, TileKind::SpecialBox); break;
    case 4: b.Put(x, y, DotType::Toy, TileKind::Toy); break;
    case 5: b.Put(x, y, DotType::Basket, TileKind::Basket); break;
    case 6: b.Put(x, y, DotType::Letter, TileKind::Letter); b.s.letters[i] = letters[rng.Next(3)]; break;
    case 7: b.Put(x, y, DotType::LetterBasket, TileKind::LetterBasket); b.s.letters[i] = letters[rng.Next(3)]; break;
    case 8: b.Put(x, y, DotType::Egg, TileKind::Egg); break;
    case 9: b.Put(x, y, DotType::Block, TileKind::Block); break;
    case 10: b.Put(x, y, DotType::Generator, TileKind::Generator); break;
    case 11: b.Put(x, y, DotType::MultiDot, TileKind::MultiDot); b.s.multiDot[i] = rng.Next(2) ? 1 : 0; break;
    case 12: b.Put(x, y, DotType::Monster, TileKind::Monster); b.s.multiDot[i] = 1; break;
    case 13: b.Put(x, y, DotType::Empty, TileKind::Empty); break;
    case 14: b.Put(x, y, DotType::Lock, TileKind::Lock); b.s.lockTypes[i] = "TDLR"; break;
    default: b.Put(x, y, DotType::Blank, TileKind::Dot); break;
    }
}

void PlaceSpecial(Builder& b, Rng& rng, int x, int y) {
    static const DotType kinds[] = {DotType::Bomb, DotType::HorRocket, DotType::VerRocket, DotType::BigBomb};
    b.Put(x, y, kinds[rng.Next(4)], TileKind::Dot);
}

void PlaceColour(Builder& b, Rng& rng, int x, int y, DotType c) {
    const auto i = static_cast<std::size_t>(b.s.Index(x, y));
    // Four rolls in twenty give a special form and the other sixteen a plain dot. Case 1 keeps the
    // kind Dot and only raises the layer flag, which is how it differs from the Breakable of case
    // 0.
    switch (rng.Next(20)) {
    case 0: b.Put(x, y, c, TileKind::Breakable); break;
    case 1: b.Put(x, y, c, TileKind::Dot); b.layered[i] = 1; break;
    case 2: b.Put(x, y, c, TileKind::ColorBox); break;
    case 3: b.Put(x, y, c, TileKind::MobileBreakable); break;
    default: b.Put(x, y, c, TileKind::Dot); break;
    }
}

// The common last step, run once all cells are placed, since the lists are rebuilt from the flags
// as they stand now. The colours are taken by value so that they can be moved into the snapshot
// while the caller keeps its own. It leaves isSmart alone, so each maker sets that itself.
void Finish(Builder& b, Rng& rng, std::vector<DotType> colours) {
    SmartDropSnapshot& s = b.s;
    for (auto& bubble : s.bubbles) bubble = rng.Next(10) == 0 ? 1 : 0;
    s.boardDotTypes = std::move(colours);
    s.RebuildLists(b.layered);
    static const int levels[] = {3, 15, 20, 21, 45, 120};
    s.level = levels[rng.Next(6)];
    s.totalMission = rng.Next(40);
    // One board in six has 0 to 5 moves left, so that the end of a level turns up often; the
    // others have 0 to 29.
    s.totalMoves = rng.Next(6) == 0 ? rng.Next(6) : rng.Next(30);
    // Adds 0 to 19, so the combined count is never below totalMission.
    s.totalCombinMission = s.totalMission + rng.Next(20);
    s.isAutoMatch = rng.Next(3) == 0;
}

std::vector<DotType> RandomColours(Rng& rng) {
    std::vector<DotType> all{DotType::Blue, DotType::Green, DotType::Orange,
                             DotType::Purple, DotType::Red, DotType::Yellow};
    // A Fisher-Yates shuffle: each place from the last down swaps with one at or below it, so
    // cutting the list afterwards leaves a random choice of distinct colours.
    for (int i = 5; i > 0; --i) std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(rng.Next(i + 1))]);
    // Keeps 3 to 6 colours.
    all.resize(static_cast<std::size_t>(3 + rng.Next(4)));
    return all;
}

} // namespace

SmartDropSnapshot SnapshotGenerator::Make(std::uint64_t seed) {
    Rng rng(seed);
    // The cast needs Profile to have exactly four values counting up from 0.
    const auto profile = static_cast<Profile>(rng.Next(4));
    const bool isSmart = rng.Next(2) == 0;
    // A large refill of a nearly empty board reruns the literal search after
    // every new dot, which is slow; a few of them are enough.
    const bool slow = profile == Profile::FewDots && isSmart;
    // Slow boards are big once in twelve, the others every second time.
    const bool big = slow ? rng.Next(12) == 0 : rng.Next(2) == 0;
    // Big sides run from 6 to 16 and small ones from 1 to 8. Width and height are drawn apart, so
    // single rows and columns such as 1 x 8 occur.
    const int w = big ? 6 + rng.Next(11) : 1 + rng.Next(8);
    const int h = big ? 6 + rng.Next(11) : 1 + rng.Next(8);
    // The board gets its own seed, apart from the one that chose its shape: seed 1 becomes 7936.
    // Large seeds wrap around, which is well defined for unsigned numbers.
    return Make(seed * 7919 + 17, profile, w, h, isSmart);
}

SmartDropSnapshot SnapshotGenerator::Make(std::uint64_t seed, Profile profile, int width, int height, bool isSmart) {
    Rng rng(seed);
    Builder b(width, height);
    const std::vector<DotType> colours = RandomColours(rng);
    // Out of a hundred: obstacles, specials, placeholders; the rest colours.
    int obstacle = 12, special = 4, placeholder = isSmart ? 10 : 0;
    // The shares are stacked in this order against one roll. FewDots with isSmart gives obstacles
    // on 0 to 24, specials on 25 to 27, placeholders on 28 to 82 and leaves 83 to 99 for the rest.
    switch (profile) {
    case Profile::Plain: obstacle = 2; special = 1; break;
    case Profile::FewDots: obstacle = 25; special = 3; placeholder = isSmart ? 55 : 0; break;
    case Profile::Obstacles: obstacle = 40; special = 8; break;
    case Profile::Mixed: break;
    }
    // A few colours only, so that groups are common.
    std::vector<DotType> used = colours;
    // Only the cells are limited to these colours; Finish still receives the full list, so
    // boardDotTypes may name colours the board does not show.
    if (rng.Next(2)) used.resize(std::min<std::size_t>(used.size(), 3));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int roll = rng.Next(100);
            if (roll < obstacle) {
                PlaceObstacle(b, rng, x, y);
            } else if (roll < obstacle + special) {
                PlaceSpecial(b, rng, x, y);
            } else if (roll < obstacle + special + placeholder) {
                b.Put(x, y, DotType::Smart, rng.Next(15) == 0 ? TileKind::Breakable : TileKind::Dot);
            } else if (profile == Profile::FewDots && rng.Next(3) != 0) {
                // Two thirds of what is left stays without a piece. The extra draw happens for
                // FewDots only, because the profile is tested first.
                b.Put(x, y, DotType::Blank, TileKind::Dot);
            } else {
                PlaceColour(b, rng, x, y, RandomColour(rng, used));
            }
        }
    }
    Finish(b, rng, colours);
    b.s.isSmart = isSmart;
    return b.s;
}

SmartDropSnapshot SnapshotGenerator::FullBoard(std::uint64_t seed) {
    Rng rng(seed);
    Builder b(16, 16);
    const std::vector<DotType> colours{DotType::Blue, DotType::Green, DotType::Orange, DotType::Purple, DotType::Red};
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const int roll = rng.Next(100);
            if (roll < 4) {
                PlaceObstacle(b, rng, x, y);
            } else if (roll < 6) {
                PlaceSpecial(b, rng, x, y);
            } else {
                PlaceColour(b, rng, x, y, RandomColour(rng, colours));
            }
        }
    }
    Finish(b, rng, colours);
    b.s.isSmart = false;
    // Replaces the random level and moves from Finish, so these boards differ in cells, bubbles,
    // missions and isAutoMatch but not in these two.
    b.s.level = 60;
    b.s.totalMoves = 20;
    return b.s;
}

SmartDropSnapshot SnapshotGenerator::OpenBoard(std::uint64_t seed) {
    Rng rng(seed);
    Builder b(16, 16);
    const std::vector<DotType> colours{DotType::Blue, DotType::Green, DotType::Orange, DotType::Purple, DotType::Red};
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            if (rng.Next(100) < 2) {
                PlaceSpecial(b, rng, x, y);
            } else {
                const DotType c = RandomColour(rng, colours);
                const auto i = static_cast<std::size_t>(b.s.Index(x, y));
                // Placed directly and not through PlaceColour, which would mix in colour boxes and
                // breakable kinds; here a colour cell is always of kind Dot, at most with a layer
                // flag.
                b.Put(x, y, c, TileKind::Dot);
                if (rng.Next(20) == 0) b.layered[i] = 1;
            }
        }
    }
    Finish(b, rng, colours);
    b.s.isSmart = false;
    b.s.level = 60;
    b.s.totalMoves = 20;
    return b.s;
}

SmartDropSnapshot SnapshotGenerator::Refill(std::uint64_t seed, int placeholders, int plainDots) {
    Rng rng(seed);
    Builder b(16, 16);
    const std::vector<DotType> colours{DotType::Blue, DotType::Green, DotType::Orange, DotType::Purple, DotType::Red};
    // Placeholders fill the columns from the top, left to right.
    std::vector<int> depth(16, placeholders / 16);
    // The remainder goes one each to the leftmost columns: 40 placeholders give a depth of 2
    // everywhere and 3 in columns 0 to 7.
    for (int x = 0; x < placeholders % 16; ++x) ++depth[static_cast<std::size_t>(x)];
    int placed = 0;
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            // Row 15 is the top, so a depth of 3 takes rows 13 to 15.
            if (y >= 16 - depth[static_cast<std::size_t>(x)]) {
                b.Put(x, y, DotType::Smart, TileKind::Dot);
            } else if (placed < plainDots && rng.Next(3) == 0) {
                b.Put(x, y, RandomColour(rng, colours), TileKind::Dot);
                // plainDots is an upper limit: each cell below the placeholders has one chance in
                // three until it is reached. Columns are filled left to right, so a small number
                // gathers on the left.
                ++placed;
            } else if (rng.Next(4) == 0) {
                PlaceSpecial(b, rng, x, y);
            } else {
                b.Put(x, y, DotType::Box, TileKind::Box);
            }
        }
    }
    Finish(b, rng, colours);
    b.s.isSmart = true;
    b.s.level = 60;
    b.s.totalMoves = 20;
    return b.s;
}

SmartDropSnapshot SnapshotGenerator::EveryKind(std::uint64_t seed, bool refill) {
    SmartDropSnapshot s = OpenBoard(seed);
    std::vector<std::uint8_t> layered(s.type.size(), 0);
    // OpenBoard returns no layer flags, so they are read back from its list of mobile breakables;
    // without this the rebuild below would lose the layers.
    for (const auto c : s.colors[SmartDropSnapshot::MobileBreakableList]) layered[static_cast<std::size_t>(s.Index(c))] = 1;
    // Overwrites a cell that already holds a piece, so letter, multiDot and layer flag are reset
    // as well. Bubbles stay as OpenBoard drew them.
    auto put = [&](int x, int y, DotType t, TileKind k, const char* letter) {
        const auto i = static_cast<std::size_t>(s.Index(x, y));
        s.type[i] = t;
        s.kinds[i] = k;
        s.letters[i] = letter;
        s.multiDot[i] = k == TileKind::MultiDot || k == TileKind::Monster ? 1 : 0;
        layered[i] = 0;
    };
    // No cell here is shared with another piece, with the shapes below or with the refill cells,
    // so none overwrites another. Keep it so when moving a piece.
    const struct {
        int x, y;
        DotType t;
        TileKind k;
        const char* letter;
    } pieces[] = {
        {8, 3, DotType::Wall, TileKind::Wall, ""},
        {8, 4, DotType::Wall, TileKind::Wall, ""},
        {4, 12, DotType::Wall, TileKind::Wall, ""},
        {2, 5, DotType::Toy, TileKind::Toy, ""},
        {10, 9, DotType::Toy, TileKind::Toy, ""},
        {14, 2, DotType::Toy, TileKind::Toy, ""},
        {2, 0, DotType::Basket, TileKind::Basket, ""},
        {0, 9, DotType::Basket, TileKind::Basket, ""},
        {14, 15, DotType::Basket, TileKind::Basket, ""},
        {7, 6, DotType::Letter, TileKind::Letter, "A"},
        {11, 4, DotType::Letter, TileKind::Letter, "B"},
        {3, 8, DotType::Letter, TileKind::Letter, "A"},
        {7, 15, DotType::LetterBasket, TileKind::LetterBasket, "A"},
        {15, 4, DotType::LetterBasket, TileKind::LetterBasket, "B"},
        {0, 6, DotType::LetterBasket, TileKind::LetterBasket, "A"},
        {4, 4, DotType::Egg, TileKind::Egg, ""},
        {9, 11, DotType::Egg, TileKind::Egg, ""},
        {13, 7, DotType::Egg, TileKind::Egg, ""},
        {7, 1, DotType::Generator, TileKind::Generator, ""},
        {1, 13, DotType::Generator, TileKind::Generator, ""},
        {5, 9, DotType::Block, TileKind::Block, ""},
        {12, 5, DotType::Block, TileKind::Block, ""},
        {3, 2, DotType::Block, TileKind::Block, ""},
    };
    for (const auto& p : pieces) put(p.x, p.y, p.t, p.k, p.letter);
    // Two tubs anchored at (10, 14) and (1, 3), a monster at (12, 12).
    for (const auto& [ax, ay, side, t, k] : {std::tuple{10, 14, 2, DotType::MultiDot, TileKind::MultiDot},
                                             std::tuple{1, 3, 2, DotType::MultiDot, TileKind::MultiDot},
                                             std::tuple{12, 12, 3, DotType::Monster, TileKind::Monster}}) {
        // The anchor is the top left cell, as y falls with oy: the monster at (12, 12) covers
        // columns 12 to 14 and rows 10 to 12.
        for (int ox = 0; ox < side; ++ox) {
            for (int oy = 0; oy < side; ++oy) put(ax + ox, ay - oy, t, k, "");
        }
    }
    if (refill) {
        for (int x = 4; x < 7; ++x) {
            for (int y = 14; y < 16; ++y) put(x, y, DotType::Smart, TileKind::Dot, "");
        }
    }
    // The lists made inside OpenBoard describe the board before these edits.
    s.RebuildLists(layered);
    s.isSmart = refill;
    return s;
}
