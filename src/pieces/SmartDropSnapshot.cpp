/*
 * Builds the board record the smart drop works on and answers questions about single cells. Empty
 * sizes the per-cell grids; once type and kinds are filled in, RebuildLists derives the cell
 * lists, bombTypes and colorCount from them. The lookups at the end give a fallback value for a
 * cell outside the board.
 */
#include "pieces/SmartDropSnapshot.h"

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;

SmartDropSnapshot SmartDropSnapshot::Empty(int width, int height) {
    SmartDropSnapshot s;
    // Negative sizes become 0, so -1 by 9 gives empty grids instead of a huge count after the cast
    // to size_t.
    s.width = width < 0 ? 0 : width;
    s.height = height < 0 ? 0 : height;
    const auto n = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    s.type.assign(n, DotType::Blank);
    s.kinds.assign(n, TileKind::Dot);
    s.bubbles.assign(n, 0);
    s.letters.assign(n, std::string());
    s.multiDot.assign(n, 0);
    s.lockTypes.assign(n, std::string());
    return s;
}

void SmartDropSnapshot::RebuildLists(const std::vector<std::uint8_t>& layered) {
    for (auto& list : colors) list.clear();
    bombTypes.clear();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const auto i = static_cast<std::size_t>(Index(x, y));
            const DotType t = type[i];
            const TileKind k = kinds[i];
            if (t == DotType::Blank) continue;
            const int v = Ostrel::Enums::ToInt(t);
            const bool plainKind = k == TileKind::Dot || k == TileKind::Breakable;
            // These tests are independent, so one cell can join several lists: a layered piece of
            // colour 2 and kind Dot goes onto lists 2 and 8.
            if (plainKind && v <= 5) colors[static_cast<std::size_t>(v)].push_back({x, y});
            if (plainKind && t == DotType::Smart) colors[SmartList].push_back({x, y});
            if (k == TileKind::Basket) colors[BasketList].push_back({x, y});
            if (k == TileKind::Dot && i < layered.size() && layered[i]) colors[MobileBreakableList].push_back({x, y});
            if (k == TileKind::LetterBasket) colors[LetterBasketList].push_back({x, y});
            if (t == DotType::Bomb || t == DotType::HorRocket || t == DotType::VerRocket || t == DotType::BigBomb) {
                colors[SpecialList].push_back({x, y});
                // Pushed together with the list 10 entry, so the same index in both means the same
                // piece.
                bombTypes.push_back(t);
            }
        }
    }
    for (int c = 0; c < 6; ++c) colorCount[static_cast<std::size_t>(c)] = static_cast<int>(colors[static_cast<std::size_t>(c)].size());
}

std::string SmartDropSnapshot::LetterOf(Vector2Int c) const {
    // The bounds test has to come first, because TypeAt indexes the grid unchecked.
    if (!Contains(c.x, c.y) || TypeAt(c) != DotType::Letter || letters.empty()) return "1";
    return letters[static_cast<std::size_t>(Index(c))];
}

std::string SmartDropSnapshot::BasketLetterOf(Vector2Int c) const {
    if (!Contains(c.x, c.y) || TypeAt(c) != DotType::LetterBasket || letters.empty()) return "";
    return letters[static_cast<std::size_t>(Index(c))];
}

bool SmartDropSnapshot::MultiDotClaims(Vector2Int c) const {
    return Contains(c.x, c.y) && !multiDot.empty() && multiDot[static_cast<std::size_t>(Index(c))] != 0;
}

std::string SmartDropSnapshot::LockTypeOf(Vector2Int c) const {
    if (!Contains(c.x, c.y) || lockTypes.empty()) return "";
    return lockTypes[static_cast<std::size_t>(Index(c))];
}
