// The move potentials: every rotation of every run on a fresh copy of the
// grid, the flood fill, the potential special pieces, the tallies and the
// special pieces standing on the board.

#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SmartDropReferenceCells.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;

using SmartDropReferenceCells::AddOnce;
using SmartDropReferenceCells::Contains;
using SmartDropReferenceCells::IsPlain;

namespace {

// Finds what the player could achieve with one slide and tallies the goals it would reach. A scan
// first rates the special pieces already standing on the board, then tries the rotations of the
// columns and after them those of the rows. Each plain cell of a rotation starts a flood fill on
// its own grid, and a group the board would accept becomes a Potential and feeds missionPotential.
// controlPositions leads from a cell of the rotated grid back to the board cell its piece stands
// on. The special list and currBombTypes run in parallel and must change together.
bool IsSpecial(DotType t) {
    return t == DotType::Bomb || t == DotType::HorRocket || t == DotType::VerRocket || t == DotType::BigBomb;
}

// The board's own matching rules, by the kind of the piece standing on a
// cell: which pieces take part in a group, which carry it on to their
// neighbours, and which can be where a group is looked for from.
bool Joins(TileKind k) {
    return k != TileKind::Empty && k != TileKind::Box && k != TileKind::Lock && k != TileKind::Wall &&
           k != TileKind::ColorBox;
}
// A kind that joins but is missing here, such as Letter, can be counted in a group, yet the fill
// goes no further from it.
bool Spreads(TileKind k) { return k == TileKind::Dot || k == TileKind::Breakable || k == TileKind::Box; }
bool Starts(TileKind k) {
    return Joins(k) && k != TileKind::SpecialBox && k != TileKind::Letter && k != TileKind::Basket &&
           k != TileKind::Toy;
}

// Orders the partners of a special piece in SearchNeighborBomb; the two rockets rank equal, so
// between them the first one found stays.
int Rank(DotType t) {
    if (t == DotType::BigBomb) return 3;
    if (t == DotType::Bomb) return 2;
    if (t == DotType::HorRocket || t == DotType::VerRocket) return 1;
    return 0;
}

// Left, right, below, above.
std::vector<Vector2Int> Around(Vector2Int c) {
    // The cells may lie off the grid: Visit tests them with OnGrid, and the other callers only
    // look them up in the special list. The order also settles ties between partners of equal
    // rank.
    return {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
}

} // namespace

// The order of the arguments does not matter: a rocket with a bomb and a bomb with a rocket both
// give SpecialRocket. Null comes back as soon as one of the two is not a special piece.
SpecialBombType SmartDropReference::Combine(DotType a, DotType b) {
    const bool aRocket = a == DotType::HorRocket || a == DotType::VerRocket;
    const bool bRocket = b == DotType::HorRocket || b == DotType::VerRocket;
    if (aRocket && bRocket) return SpecialBombType::RocketPlus;
    if ((aRocket && b == DotType::Bomb) || (a == DotType::Bomb && bRocket)) return SpecialBombType::SpecialRocket;
    if ((aRocket && b == DotType::BigBomb) || (a == DotType::BigBomb && bRocket)) return SpecialBombType::BigBombRocket;
    if (a == DotType::Bomb && b == DotType::Bomb) return SpecialBombType::BombPlus;
    if ((a == DotType::Bomb && b == DotType::BigBomb) || (a == DotType::BigBomb && b == DotType::Bomb))
        return SpecialBombType::BigBombBomb;
    if (a == DotType::BigBomb && b == DotType::BigBomb) return SpecialBombType::BigBombPlus;
    return SpecialBombType::Null;
}

void SmartDropReference::GenerateShiftedColorsForTraverses() {
    _boardRun = 1;
    // This has to come before the rotations, because CheckPotentialBombs takes pieces off the
    // special list and pairs standing on the board would then be missed.
    SearchNeighborBomb();
    for (std::size_t r = 0; r < columnTraverses.size(); ++r) {
        // shifteds holds the rotations of one run at a time and is replaced before each call,
        // since ExamineRotations reads it as a member and expects one rotation per cell of the
        // run.
        shifteds = GetAllShiftedColors(columnTraverses[r]);
        ExamineRotations(columnTraverses[r], Direction::Vertical);
    }
    for (std::size_t r = 0; r < rowTraverses.size(); ++r) {
        shifteds = GetAllShiftedColors(rowTraverses[r]);
        ExamineRotations(rowTraverses[r], Direction::Horizontal);
    }
}

// Tries every start cell in every rotation, so a run of five cells gives up to 25 fills. The same
// group can be found from several of its cells and is then stored once for each.
void SmartDropReference::ExamineRotations(const Traverse& run, Direction d) {
    const std::size_t n = run.positions.size();
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            // 1.
            Fill fill;
            // 2.
            const DotType c = shifteds[k].colors[j];
            if (!IsPlain(c)) continue;
            // 3.
            std::vector<DotType> grid = CopyDotTypeArray();
            // The grid is made anew for each start, so no rotation builds on the colours of
            // another.
            AssignColorsToPositionsInArray(grid, shifteds[k], run.positions);
            // 4.
            const Vector2Int pj = run.positions[j];
            fill.color = c;
            fill.direction = d;
            FloodFill(grid, shifteds[k], run, pj, fill);
            // 5. and 6.
            if (!BoardWouldMatch(fill)) continue;
            // 7.
            Potential potential;
            potential.originPos = pj;
            potential.color = c;
            // Neighbours are stored as the cells where the pieces stand now, not where the slide
            // takes them. CheckPotentialBombs relies on this to recognise the same pieces across
            // rotations.
            for (const Vector2Int g : fill.group) potential.neighbors.push_back(controlPositions[At(g)]);
            potentials.push_back(potential);
            // 8.
            const auto& mobiles = snap_->colors[SmartDropSnapshot::MobileBreakableList];
            for (const Vector2Int g : fill.group) {
                const Vector2Int m = controlPositions[At(g)];
                // AddOnce keeps the tally free of the repeats that overlapping groups bring.
                if (Contains(mobiles, m)) AddOnce(missionPotential.currCompletableMobileMissions, m);
            }
            // 9.
            CheckPotentialBombs(fill);
            const int goals = AddToMissionPotential(fill);
            // The Potential must already be stored when the two calls above run, as
            // CheckPotentialBombs takes the last entry for this fill. The maximum is over single
            // moves, not a sum.
            if (goals > currMaxMissionsWithOneMove) currMaxMissionsWithOneMove = goals;
        }
    }
}

// Three cells or more; three only in one column or one row; and, as on the
// board, never a group without a plain dot among its pieces.
bool SmartDropReference::BoardWouldMatch(const Fill& fill) const {
    const auto& g = fill.group;
    if (g.size() < 3) return false;
    if (g.size() == 3) {
        // A corner such as (0,0), (1,0), (1,1) shares neither all its columns nor all its rows and
        // is refused, while four cells pass in any connected shape.
        const bool oneColumn = g[0].x == g[1].x && g[1].x == g[2].x;
        const bool oneRow = g[0].y == g[1].y && g[1].y == g[2].y;
        if (!oneColumn && !oneRow) return false;
    }
    for (const Vector2Int c : g) {
        if (snap_->kinds[At(controlPositions[At(c)])] == TileKind::Dot) return true;
    }
    return false;
}

// When the start piece cannot begin a group, the fill stays empty and BoardWouldMatch turns it
// down.
void SmartDropReference::FloodFill(const std::vector<DotType>& grid, const ShiftedColors& rotation,
                                   const Traverse& run, Vector2Int start, Fill& fill) {
    // The piece standing at the start must be one a group can be found from.
    if (!Starts(snap_->kinds[At(controlPositions[At(start)])])) return;
    Visit(grid, rotation, run, start, fill);
}

// Looks at the four neighbours of a cell and recurses into those that join and spread. The start
// is not added up front: for A, B, C in a row, starting at A adds B, and the visit to B adds A and
// then C. A start without a matching neighbour therefore leaves an empty group.
void SmartDropReference::Visit(const std::vector<DotType>& grid, const ShiftedColors& rotation, const Traverse& run,
                               Vector2Int cell, Fill& fill) {
    const SmartDropSnapshot& s = *snap_;
    const DotType c = fill.color;
    for (const Vector2Int n : Around(cell)) {
        if (!OnGrid(n)) continue;
        if (Contains(fill.group, n)) continue;
        const DotType v = grid[At(n)];
        const TileKind piece = s.kinds[At(controlPositions[At(n)])]; // the kind of the piece standing there
        // piece is what stands on the cell after the slide, kind what the board has there now;
        // within the sliding run the two can differ.
        const TileKind kind = s.kinds[At(n)];
        // 1.
        if (v == c && Joins(piece)) {
            // The cell enters the group before the recursion, and cells in the group are skipped
            // above, which is what brings the recursion to an end.
            fill.group.push_back(n);
            if (Spreads(piece)) Visit(grid, rotation, run, n, fill);
        }
        // 2.
        if (IsSpecial(v)) {
            // No AddOnce here: a special piece touched from two cells is entered twice, and
            // specialKinds grows with it so that the indexes stay paired.
            fill.lists[0].push_back(n);
            fill.specialKinds.push_back(v);
        } else if (v == DotType::Box) {
            AddOnce(fill.lists[1], n);
        } else if (v == DotType::Block || v == DotType::Egg) {
            AddOnce(fill.lists[2], n);
        } else if (v == DotType::Monster || v == DotType::MultiDot) {
            AddOnce(fill.lists[9], n);
        } else if (v == DotType::Generator) {
            AddOnce(fill.lists[10], n);
        } else if (kind == TileKind::ColorBox && v == c) {
            AddOnce(fill.lists[4], n);
        } else if (kind == TileKind::Breakable && v == c) {
            // Joining the group does not skip this step, so a breakable piece of the fill's colour
            // can stand both in the group and in this list.
            AddOnce(fill.lists[6], n);
        } else if (v == DotType::Lock) {
            AddOnce(fill.lists[8], n);
        }
        const bool across = fill.direction == Direction::Horizontal; // a row slide lines up with a column
        // 3.
        if (std::find(rotation.colors.begin(), rotation.colors.end(), DotType::Toy) != rotation.colors.end()) {
            for (std::size_t i = 0; i < run.positions.size(); ++i) {
                if (rotation.colors[i] != DotType::Toy) continue;
                const Vector2Int t = run.positions[i];
                // The whole run is searched again for every neighbour visited, so a toy already
                // listed must be passed over.
                if (Contains(fill.lists[3], t)) continue;
                for (const Vector2Int b : s.colors[SmartDropSnapshot::BasketList]) {
                    // With a row slide, a toy landing on (2,5) is lined up with a basket at (2,0)
                    // because x agrees; one such basket is enough.
                    if (across ? b.x == t.x : b.y == t.y) {
                        fill.lists[3].push_back(t);
                        break;
                    }
                }
            }
        }
        // 4.
        if (std::find(rotation.colors.begin(), rotation.colors.end(), DotType::Letter) != rotation.colors.end()) {
            for (std::size_t i = 0; i < run.positions.size(); ++i) {
                if (rotation.colors[i] != DotType::Letter) continue;
                // Letters are looked up by board cell, so the lookup uses the cell the piece came
                // from and not the one it lands on.
                const std::string letter = s.LetterOf(rotation.orgins[i]);
                const Vector2Int t = run.positions[i];
                if (Contains(fill.lists[7], t)) continue;
                for (const Vector2Int b : s.colors[SmartDropSnapshot::LetterBasketList]) {
                    const std::string basket = s.BasketLetterOf(b);
                    if ((across ? b.x == t.x : b.y == t.y) && !basket.empty() && basket == letter) {
                        fill.lists[7].push_back(t);
                    }
                }
            }
        }
    }
}

// Decides whether a group would create a special piece and which one, then pairs that piece with
// special pieces beside the group. Only the Potential stored just before is compared, which
// catches one group being found from cell after cell.
void SmartDropReference::CheckPotentialBombs(const Fill& fill) {
    const std::size_t size = fill.group.size();
    // 1.
    if (size < 5 || potentials.size() < 3) return;
    // 2.
    const Potential& newest = potentials[potentials.size() - 1];
    const Potential& before = potentials[potentials.size() - 2];
    if (newest.neighbors.size() < before.neighbors.size()) return;
    if (newest.neighbors.size() == before.neighbors.size()) {
        int shared = 0;
        for (const Vector2Int c : newest.neighbors) {
            if (Contains(before.neighbors, c)) shared += 1;
        }
        // Five cells found again from the next start share all five and are dropped, so the piece
        // they make is counted once.
        if (shared > 4) return;
    }
    // 3.
    DotType made = DotType::BigBomb;
    if (size == 5) {
        // Five cells make a rocket along the slide, six or seven a bomb, and eight or more keep
        // the BigBomb set above.
        made = fill.direction == Direction::Vertical ? DotType::VerRocket : DotType::HorRocket;
    } else if (size == 6 || size == 7) {
        made = DotType::Bomb;
    }
    missionPotential.currPotantialBombCount.push_back(made);
    // 4.
    auto& specials = snap_->colors[SmartDropSnapshot::SpecialList];
    for (const Vector2Int g : fill.group) {
        for (const Vector2Int b : Around(g)) {
            const auto it = std::find(specials.begin(), specials.end(), b);
            if (it == specials.end()) continue;
            // Off the list by its index, together with its kind.
            const auto index = it - specials.begin();
            // The kind is read before the erasures, while the index still fits both lists. Erasing
            // from only one would give every later special piece the kind of its neighbour in the
            // list. Once off the list, a piece cannot be combined with a second group.
            const DotType kind = currBombTypes[static_cast<std::size_t>(index)];
            specials.erase(it);
            currBombTypes.erase(currBombTypes.begin() + index);
            missionPotential.boardPotensielSpecialBomb.push_back(Combine(made, kind));
        }
    }
}

// Returns the goals of this one move and merges them into the tallies of the whole scan. The count
// rises even when AddOnce finds the cell already listed, so a box and a toy seen in earlier moves
// still make 2 here.
int SmartDropReference::AddToMissionPotential(const Fill& fill) {
    int count = 0;
    // 1.
    for (int li = 1; li <= 10; ++li) {
        // List 0 holds the special pieces and is left out, since they are no goals in themselves.
        for (const Vector2Int e : fill.lists[static_cast<std::size_t>(li)]) {
            count += 1;
            const Vector2Int m = controlPositions[At(e)];
            if (li == 2) {
                AddOnce(missionPotential.currCompletableMobileMissions, m);
            } else if (li == 3 || li == 7) {
                AddOnce(missionPotential.currCompletableToyMissions, m);
            } else if (!snap_->MultiDotClaims(e)) {
                AddOnce(missionPotential.currCompletableStaticMissions, m);
            }
        }
    }
    // 2.
    for (const Vector2Int g : fill.group) {
        const TileKind k = snap_->kinds[At(g)];
        // A bubble belongs to the cell and does not slide with the piece, so g is used directly
        // and not led back through controlPositions.
        if (snap_->BubbleAt(g) && (k == TileKind::Dot || k == TileKind::Empty)) {
            count += 1;
            AddOnce(missionPotential.currCompletableTileMissions, g);
        }
    }
    return count;
}

// Rates each special piece on the board, either combined with its strongest neighbour or alone.
void SmartDropReference::SearchNeighborBomb() {
    const auto& specials = snap_->colors[SmartDropSnapshot::SpecialList];
    for (std::size_t i = 0; i < specials.size(); ++i) {
        const Vector2Int a = specials[i];
        const DotType kind = currBombTypes[i];
        // 1.
        bool paired = false;
        std::size_t partner = 0;
        for (const Vector2Int n : Around(a)) {
            const auto it = std::find(specials.begin(), specials.end(), n);
            if (it == specials.end()) continue;
            const auto at = static_cast<std::size_t>(it - specials.begin());
            // With a rocket on the left and a bomb above, rank 2 beats 1 and the bomb becomes the
            // partner. The index means nothing until paired is set.
            if (!paired || Rank(currBombTypes[at]) > Rank(currBombTypes[partner])) partner = at;
            paired = true;
        }
        if (paired) {
            // 2.
            std::vector<Vector2Int> pair{a, specials[partner]};
            // The copy fixes the order, piece first and partner second, before the outlet receives
            // the pair; the comparison with the control list depends on that order.
            const std::vector<Vector2Int> ordered = pair;
            if (outlet.addedCombineBombs) outlet.addedCombineBombs(pair);
            const SpecialBombType combo = Combine(kind, currBombTypes[partner]);
            missionPotential.currSpecialBombCount.push_back(combo);
            std::vector<Vector2Int> area;
            if (combo == SpecialBombType::BigBombPlus || combo == SpecialBombType::BigBombBomb ||
                combo == SpecialBombType::BigBombRocket) {
                // These combinations count as reaching all that currMissionsLeftSingle holds, so
                // the value is set outright and no area is built.
                currMaxMissionsWithOneMove = currMissionsLeftSingle;
            } else {
                if (combo == SpecialBombType::BombPlus) {
                    // Seven by seven cells centred on a, not on the partner. Cells beyond the edge
                    // may be added, as CountBoardArea filters them.
                    for (int dx = -3; dx <= 3; ++dx)
                        for (int dy = -3; dy <= 3; ++dy) area.push_back({a.x + dx, a.y + dy});
                } else if (combo == SpecialBombType::RocketPlus) {
                    for (int d = 0; d < snap_->width; ++d) {
                        // At d = 0 all four entries are the cell itself; CountBoardArea counts it
                        // once.
                        area.push_back({a.x + d, a.y});
                        area.push_back({a.x - d, a.y});
                        area.push_back({a.x, a.y + d});
                        area.push_back({a.x, a.y - d});
                    }
                } else if (combo == SpecialBombType::SpecialRocket) {
                    for (int d = 0; d < snap_->width; ++d) {
                        for (int j = -1; j <= 1; ++j) {
                            area.push_back({a.x + d, a.y + j});
                            area.push_back({a.x - d, a.y + j});
                            area.push_back({a.x + j, a.y + d});
                            area.push_back({a.x + j, a.y - d});
                        }
                    }
                }
                CountBoardArea(area);
            }
            bool seen = false;
            // Vectors compare in order, so (a, b) and (b, a) are separate entries.
            for (const auto& p : doubleBombsControlList) seen = seen || p == ordered;
            if (seen) {
                auto& list = missionPotential.currSpecialBombCount;
                const auto one = std::find(list.begin(), list.end(), combo);
                // A pair known from an earlier scan has just been added again above; taking out
                // one equal entry brings its number back to what it was.
                if (one != list.end()) list.erase(one);
            } else {
                doubleBombsControlList.push_back(ordered);
            }
        } else {
            // 3.
            missionPotential.currBombCount.push_back(kind);
            std::vector<Vector2Int> area;
            // A lone BigBomb matches none of these branches, so its area stays empty and the
            // maximum is left unchanged.
            if (kind == DotType::Bomb) {
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) area.push_back({a.x + dx, a.y + dy});
            } else if (kind == DotType::VerRocket) {
                for (int y = 0; y < snap_->height; ++y) area.push_back({a.x, y});
            } else if (kind == DotType::HorRocket) {
                for (int x = 0; x < snap_->width; ++x) area.push_back({x, a.y});
            }
            CountBoardArea(area);
        }
    }
}

// The card test, and also multi-cell pieces, generators and monsters.
bool SmartDropReference::BoardTest(Vector2Int c) const {
    // This comes first because the areas reach over the edge and the lookup of the kind needs a
    // cell on the grid.
    if (!OnGrid(c)) return false;
    if (CardTest(c)) return true;
    const TileKind k = snap_->kinds[At(c)];
    return k == TileKind::MultiDot || k == TileKind::Generator || k == TileKind::Monster;
}

// The area's distinct goal cells go to the list; its count is how much the
// list grew.
void SmartDropReference::CountBoardArea(const std::vector<Vector2Int>& cells) {
    auto& list = missionPotential.currCompletableMissionForBombs;
    const std::size_t before = list.size();
    std::vector<Vector2Int> counted;
    for (const Vector2Int c : cells) {
        // Repeats are dropped within one area only: a goal cell reached by two special pieces
        // enters the list once for each.
        if (!BoardTest(c) || Contains(counted, c)) continue;
        counted.push_back(c);
        list.push_back(c);
    }
    const int count = static_cast<int>(list.size() - before);
    // The count is this area's share and not the length of the list, so the goals of separate
    // moves are never added up into one.
    if (count > currMaxMissionsWithOneMove) currMaxMissionsWithOneMove = count;
}
