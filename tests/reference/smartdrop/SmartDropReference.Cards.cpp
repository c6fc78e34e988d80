// The colour cards of a refill's placeholders: the runs near the new dot
// simulated for each colour, the smart matches, the card points and the
// split into match and no-match cards.

#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SmartDropReferenceCells.h"

#include <algorithm>
#include <cstdlib>

using Ostrel::Enums::BombType;
using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;

using SmartDropReferenceCells::Contains;
using SmartDropReferenceCells::IsPlain;

namespace {

// Serves the lists of run indices in WriteCard; the cell lists use the overload from
// SmartDropReferenceCells.
bool Contains(const std::vector<int>& list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); }

// Smallest x, then smallest y; (0, 0) for no cell.
Vector2Int SmallestCell(const std::vector<Vector2Int>& cells) {
    // For (2,5), (1,9), (1,4) the result is (1,4): x decides first and y only breaks a tie.
    if (cells.empty()) return {0, 0};
    Vector2Int v = cells[0];
    for (const Vector2Int c : cells) {
        if (c.x < v.x || (c.x == v.x && c.y < v.y)) v = c;
    }
    return v;
}

int Largest(const std::vector<int>& numbers) {
    if (numbers.empty()) return 0;
    int largest = numbers[0];
    for (const int n : numbers) largest = std::max(largest, n);
    return largest;
}

// Callers pass the match's present bomb type as otherwise, so a match of fewer than 5 cells keeps
// what it had.
BombType BombFor(int cells, BombType otherwise) {
    if (cells == 5) return BombType::Rocket;
    if (cells == 6 || cells == 7) return BombType::Bomb;
    if (cells >= 8) return BombType::BigBomb;
    return otherwise;
}

// The parts add up, so a card with several flags collects them all. The result depends on the
// order of these float additions, and the digest compares points by exact text, so reordering the
// lines can change a comparison.
float Bonus(float start, bool isBomb, bool isBigBomb, bool bigBigBomb, bool bigBombBomb, bool bigBombRocket,
            bool bombPlus, bool specialBomb, bool rocketPlus) {
    float bonus = start;
    if (isBomb) bonus += 0.2f;
    if (isBigBomb) bonus += 0.3f;
    if (bigBigBomb) bonus += 0.6f;
    if (bigBombBomb) bonus += 0.5f;
    if (bigBombRocket) bonus += 0.5f;
    if (bombPlus) bonus += 0.4f;
    if (specialBomb) bonus += 0.4f;
    if (rocketPlus) bonus += 0.3f;
    return bonus;
}

// Each kind of count that is present at all adds its weight once: missions 4, bomb and special
// bomb counts 2 each. With m = 2, b = 3 and s = 0 the weight is 6.
int Weight(int m, int b, int s) { return (s >= 1 ? 2 : 0) + (b >= 1 ? 2 : 0) + (m >= 1 ? 4 : 0); }

// A weighted share of the mission counts plus a base of 2.0, or 2.1 with a rocket. With m = 1, b =
// 3 and s = 0 the numerator is 4 + 6 = 10 and the weight 6, so a rocket card without other flags
// gets about 1.67 + 2.1 = 3.77.
float AutomaticPoint(const ColorCard& c) {
    const int m = c.aMMaxMatchMission, b = c.aMBombMissions, s = c.aMSpecialBombMissions;
    const int w = Weight(m, b, s);
    const int numerator = 4 * m + 2 * b + 2 * s;
    // The weight is 0 when none of the counts reaches 1, and the test keeps that case from
    // dividing by zero.
    const float share = w == 0 ? 0.0f : static_cast<float>(numerator) / static_cast<float>(w);
    return share + Bonus(c.aMIsRocket ? 2.1f : 2.0f, c.aMIsBomb, c.aMIsBigBomb, c.aMIsBigBombPlusBigBomb,
                         c.aMIsBigBombPlusBomb, c.aMIsBigBombPlusRocket, c.aMIsBombPlus, c.aMIsSpecialBomb,
                         c.aMIsRocketPlus);
}

// Uses half the factors of AutomaticPoint and no base of 2, so equal counts score lower than in an
// automatic match. With m = 2 alone the share is 4 / 4 = 1, where the automatic one is 8 / 4 = 2.
float PossiblePoint(const ColorCard& c) {
    const int m = c.pMMaxMatchMission, b = c.pMBombMissions, s = c.pMSpecialBombMissions;
    const int w = Weight(m, b, s);
    const int numerator = 2 * m + b + s;
    const float share = w == 0 ? 0.0f : static_cast<float>(numerator) / static_cast<float>(w);
    return share + Bonus(c.pMIsRocket ? 0.1f : 0.0f, c.pMIsBomb, c.pMIsBigBomb, c.pMIsBigBombPlusBigBomb,
                         c.pMIsBigBombPlusBomb, c.pMIsBigBombPlusRocket, c.pMIsBombPlus, c.pMIsSpecialBomb,
                         c.pMIsRocketPlus);
}

} // namespace

void SmartDropReference::GenerateSmartShiftedTraverses() {
    // A copy, so the loop keeps its cells and its count even if the calls below change the
    // snapshot's lists.
    const std::vector<Vector2Int> placeholders = snap_->colors[SmartDropSnapshot::SmartList];
    const int n = static_cast<int>(placeholders.size());
    for (int i = 0; i < n; ++i) {
        const Vector2Int p = placeholders[static_cast<std::size_t>(i)];
        // Only the first three and the last three placeholders get cards. With 8 placeholders, 3
        // and 4 are passed over with None; with 6 or fewer every one gets cards.
        if (i >= 3 && i < n - 3) {
            // 1.
            UpdateDotOnBoard(p, DotType::None, nullptr);
        } else {
            // 2.
            Smart smart;
            smart.originPos = p;
            smarts.push_back(smart);
            // All cards must exist before the choice is made, because the choice is called once
            // for the placeholder and not for each colour.
            for (const DotType c : snap_->boardDotTypes) WriteCard(smarts.back(), c);
            ChooseColorForSmartMatch();
        }
    }
}

// Builds the card of one colour for one placeholder by pretending the new dot has that colour. It
// finds the runs close to the dot through cells of the same colour, has each run shifted, and
// leaves it to ProcessSmartShiftedColorsAndPositions to add the matches.
void SmartDropReference::WriteCard(Smart& smart, DotType c) {
    const Vector2Int p = smart.originPos;
    // 1.
    smart.cards.push_back(ColorCard{});
    // Refers into smart.cards, so nothing may be added to that list while the matches are being
    // collected. A card left here for a colour that is not plain has no matches and later counts
    // as a no-match card.
    ColorCard& card = smart.cards.back();
    card.type = c;
    // Only a plain colour has a colour list and makes groups.
    if (!IsPlain(c)) return;
    // 2.
    std::vector<Vector2Int> same{p};
    // The colour's number is the index of its list. The new dot itself comes first in same, so its
    // own runs are the first to be examined.
    for (const Vector2Int t : snap_->colors[static_cast<std::size_t>(Ostrel::Enums::ToInt(c))]) same.push_back(t);
    // 3.
    std::vector<int> rowsDone, columnsDone;
    for (const Vector2Int t : same) {
        const int row = RunIndexHolding(rowTraverses, t);
        // The index is noted only when the distance test passes, so a run refused for a far cell
        // can still be taken through a nearer one. Noting it at all keeps one run from adding the
        // same matches twice. Only the distance along the run is measured: with p at (4,4), a cell
        // at (7,1) still qualifies its row.
        if (row >= 0 && !Contains(rowsDone, row) && std::abs(t.x - p.x) <= 3) {
            rowsDone.push_back(row);
            Traverse& run = rowTraverses[static_cast<std::size_t>(row)];
            for (std::size_t i = 0; i < run.positions.size(); ++i) {
                // This changes the stored run and is not undone. The new dot's slot is overwritten
                // by the next plain colour, since that colour starts with the same cell.
                if (run.positions[i] == t) run.colors[i] = c;
            }
            // shifteds is a member shared with the next call, so it has to be refilled for this
            // run immediately before it.
            shifteds = GetAllShiftedColors(run);
            ProcessSmartShiftedColorsAndPositions(run, Direction::Horizontal, c, p, same, card);
        }
        const int column = RunIndexHolding(columnTraverses, t);
        if (column >= 0 && !Contains(columnsDone, column) && std::abs(t.y - p.y) <= 3) {
            columnsDone.push_back(column);
            Traverse& run = columnTraverses[static_cast<std::size_t>(column)];
            for (std::size_t i = 0; i < run.positions.size(); ++i) {
                if (run.positions[i] == t) run.colors[i] = c;
            }
            shifteds = GetAllShiftedColors(run);
            ProcessSmartShiftedColorsAndPositions(run, Direction::Vertical, c, p, same, card);
        }
    }
}

// Tries each shift k of the run and each cell j in it that then shows the colour c. A candidate
// must touch the colour beside the run, form a group of at least 3, contain the new dot and pass
// BoardWouldMatch before it becomes a match. The entries of shifteds must be as long as the run,
// since both loops use its length.
void SmartDropReference::ProcessSmartShiftedColorsAndPositions(const Traverse& run, Direction d, DotType c,
                                                               Vector2Int p, const std::vector<Vector2Int>& same,
                                                               ColorCard& card) {
    const std::size_t n = run.positions.size();
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            // 1.
            Fill fill;
            // 2.
            if (shifteds[k].colors[j] != c || !IsPlain(c)) continue;
            // 3.
            std::vector<DotType> grid = CopyDotTypeArray();
            // The dot is coloured before the shifted run is laid over the grid, so where the dot
            // is part of that run, the shifted colour counts.
            grid[At(p)] = c;
            AssignColorsToPositionsInArray(grid, shifteds[k], run.positions);
            // 4.
            const Vector2Int pj = run.positions[j];
            // A vertical run needs the colour to its left or right, a horizontal one above or
            // below; neighbours along the run's own axis do not qualify it.
            if (d == Direction::Vertical) {
                if (!Contains(same, {pj.x + 1, pj.y}) && !Contains(same, {pj.x - 1, pj.y})) continue;
            } else {
                if (!Contains(same, {pj.x, pj.y + 1}) && !Contains(same, {pj.x, pj.y - 1})) continue;
            }
            // 5.
            fill.color = c;
            fill.direction = d;
            FloodFill(grid, shifteds[k], run, pj, fill);
            if (fill.group.size() < 3) continue;
            // 6.
            std::vector<Vector2Int> mapped;
            // controlPositions translates each cell of the group, keeping the order and size of
            // the list. Step 7 needs these cells, because the new dot is known by its place before
            // the shift.
            for (const Vector2Int g : fill.group) mapped.push_back(controlPositions[At(g)]);
            for (const Vector2Int m : mapped) {
                // This list is filled from the translated cells, and it must be complete before
                // CreateAndAddSmartMatch counts it.
                if (Contains(snap_->colors[SmartDropSnapshot::MobileBreakableList], m)) fill.lists[5].push_back(m);
            }
            // 7.
            if (!Contains(mapped, p)) continue;
            // 8.
            if (!BoardWouldMatch(fill)) continue;
            // 9.
            CreateAndAddSmartMatch(fill, mapped, pj, k == 0, card);
        }
    }
}

// Turns a finished fill into a match, lets the automatic or the possible branch rate it on the
// card, and stores it. The branch is given by the caller, which passes true for the shift with
// index 0.
void SmartDropReference::CreateAndAddSmartMatch(const Fill& fill, const std::vector<Vector2Int>& mapped,
                                                Vector2Int target, bool automatic, ColorCard& card) {
    // 1.
    SmartMatch m;
    m.target = target;
    m.color = fill.color;
    m.neighbors = mapped;
    if (fill.direction == Direction::Vertical) {
        // Sorted along the run only; the stable sort keeps cells with the same coordinate in the
        // order of the fill.
        std::stable_sort(m.neighbors.begin(), m.neighbors.end(), [](Vector2Int a, Vector2Int b) { return a.y < b.y; });
    } else {
        std::stable_sort(m.neighbors.begin(), m.neighbors.end(), [](Vector2Int a, Vector2Int b) { return a.x < b.x; });
    }
    m.breakableCount = static_cast<int>(fill.lists[6].size());
    // Breakables belong to the cells but do not count towards the bomb: 6 cells with 1 breakable
    // give 5, which makes a rocket.
    m.matchCount = static_cast<int>(mapped.size()) - m.breakableCount;
    // Bubbles are looked up at the group's own cells and not at the translated ones.
    for (const Vector2Int g : fill.group) {
        if (snap_->BubbleAt(g)) m.tileObjectCount += 1;
    }
    m.boxCount = static_cast<int>(fill.lists[1].size());
    m.eggCount = static_cast<int>(fill.lists[2].size());
    m.colorBoxCount = static_cast<int>(fill.lists[4].size());
    m.mobileBreakableCount = static_cast<int>(fill.lists[5].size());
    m.lockCount = static_cast<int>(fill.lists[8].size());
    m.multiDotCount = static_cast<int>(fill.lists[9].size());
    m.generatorMailBoxCount = static_cast<int>(fill.lists[10].size());
    // Toys, letters and generatorMailBoxCount are kept separately and are not part of this sum.
    m.maxMissionCount = m.tileObjectCount + m.boxCount + m.eggCount + m.colorBoxCount + m.breakableCount +
                        m.mobileBreakableCount + m.lockCount + m.multiDotCount;
    // Along a horizontal run any listed cell is enough. Along a vertical one a cell counts only
    // when the cell at y - 1 is outside the group: in a group of (2,3), (2,4), (2,5) a listed
    // (2,4) gives false, a listed (2,3) gives true.
    auto lined = [&](const std::vector<Vector2Int>& list) {
        if (fill.direction == Direction::Horizontal) return !list.empty();
        for (const Vector2Int t : list) {
            if (!Contains(fill.group, {t.x, t.y - 1})) return true;
        }
        return false;
    };
    m.isToy = lined(fill.lists[3]);
    m.isLetter = lined(fill.lists[7]);
    // Must run before the branches below, because both call DeterminePotentialBombsAndMissions,
    // which chooses merges by these neighbour flags and positions.
    SmartDropReferenceCells::Beside{m.isBombNeighbour, m.bombNeigbourPos, m.isHorRocketNeighbour,
                                    m.horRocketNeigbourPos, m.isVerRocketNeighbour, m.verRocketNeigbourPos,
                                    m.isBigBombNeighbour, m.bigBombNeigbourPos}
        .Take(fill.lists[0], fill.specialKinds);
    // 2.
    m.isAutoMatch = automatic;
    if (automatic) {
        AutoMatchForCard(m, fill, card);
    } else {
        PossibleMatchForCard(m, fill, card);
    }
    // 3.
    card.boardcurrMovesLeft = currMovesLeft;
    card.boardTotalMission = currMissionsLeftSingle;
    // The match is copied in last, after the branch has filled its bomb type, merge flags and
    // mission counts.
    card.smartMatches.push_back(m);
    card.maxMatchCount = static_cast<int>(card.smartMatches.size());
}

// Rates a match that needs no move. The steps depend on each other: the bomb type decides the
// merges, the merges decide the mission counts, and the point is computed from all of them.
void SmartDropReference::AutoMatchForCard(SmartMatch& m, const Fill& fill, ColorCard& card) {
    // 1.
    const int a = m.matchCount;
    m.autoMatchCount = a;
    m.bombType = BombFor(a, m.bombType);
    // 2.
    card.isAutoMatch = true;
    card.autoMatchCount = a;
    // These counts are overwritten by each automatic match, so they describe the latest one, while
    // aMMaxMatchMission below keeps the largest.
    card.aMMaxTileObjectCount = m.tileObjectCount;
    card.aMMaxBoxCount = m.boxCount;
    card.aMMaxEggCount = m.eggCount;
    card.aMMaxColorBoxCount = m.colorBoxCount;
    card.aMMaxMobileBreakableCount = m.mobileBreakableCount;
    card.aMMaxBreakableCount = m.breakableCount;
    card.aMMaxLockCount = m.lockCount;
    card.aMMaxMultiDotCount = m.multiDotCount;
    card.aMMaxGeneratorMailBoxCount = m.generatorMailBoxCount;
    // 3.
    if (m.bombType == BombType::Bomb) card.aMIsBomb = true;
    // Bomb flags are only switched on, so they gather over all automatic matches of the card; the
    // merge flags further down are replaced each time.
    if (m.bombType == BombType::BigBomb) card.aMIsBigBomb = true;
    if (m.bombType == BombType::Rocket) card.aMIsRocket = true;
    SmartDropReferenceCells::Beside{card.aMIsBombNeighbour, card.aMBombNeigbourPos, card.aMIsHorRocketNeighbour,
                                    card.aMHorRocketNeigbourPos, card.aMIsVerRocketNeighbour,
                                    card.aMVerRocketNeigbourPos, card.aMIsBigBombNeighbour, card.aMBigBombNeigbourPos}
        .Take(fill.lists[0], fill.specialKinds);
    // 4.
    card.aMMaxMatchMission = std::max(card.aMMaxMatchMission, m.maxMissionCount);
    // 5.
    DeterminePotentialBombsAndMissions(m, fill.direction);
    card.aMIsBigBombPlusBigBomb = m.isBigBombPlusBigBomb;
    card.aMIsBigBombPlusBomb = m.isBigBombPlusBomb;
    card.aMIsBigBombPlusRocket = m.isBigBombPlusRocket;
    card.aMIsBombPlus = m.isBombPlus;
    card.aMIsSpecialBomb = m.isSpecialBomb;
    card.aMIsRocketPlus = m.isRocketPlus;
    card.aMBombMissions = Largest(m.bombMissions);
    card.aMSpecialBombMissions = Largest(m.specialBombMissions);
    // 6.
    const float point = AutomaticPoint(card);
    // The point can only rise. A weaker match recorded later leaves the better score, whether that
    // came from an automatic or a possible match.
    if (point > card.cardPoint) card.cardPoint = point;
}

// Rates a match that needs a move, in the same order as AutoMatchForCard but on the pM fields. The
// two sets are separate and share only cardPoint, where the better value stays.
void SmartDropReference::PossibleMatchForCard(SmartMatch& m, const Fill& fill, ColorCard& card) {
    // 1.
    m.bombType = BombFor(m.matchCount, m.bombType);
    // 2.
    card.pMMaxTileObjectCount = std::max(card.pMMaxTileObjectCount, m.tileObjectCount);
    card.pMMaxBoxCount = std::max(card.pMMaxBoxCount, m.boxCount);
    card.pMMaxEggCount = std::max(card.pMMaxEggCount, m.eggCount);
    card.pMMaxColorBoxCount = std::max(card.pMMaxColorBoxCount, m.colorBoxCount);
    card.pMMaxMobileBreakableCount = std::max(card.pMMaxMobileBreakableCount, m.mobileBreakableCount);
    card.pMMaxBreakableCount = std::max(card.pMMaxBreakableCount, m.breakableCount);
    card.pMMaxLockCount = std::max(card.pMMaxLockCount, m.lockCount);
    card.pMMaxMultiDotCount = std::max(card.pMMaxMultiDotCount, m.multiDotCount);
    card.pMMaxGeneratorMailBoxCount = std::max(card.pMMaxGeneratorMailBoxCount, m.generatorMailBoxCount);
    // Blocked only by an automatic match recorded earlier for this card; one that comes later does
    // not take the flag back.
    if (m.isToy && !card.isAutoMatch) card.pMIsToy = true;
    if (m.isLetter && !card.isAutoMatch) card.pMIsLetter = true;
    // 3.
    if (m.bombType == BombType::Bomb) card.pMIsBomb = true;
    if (m.bombType == BombType::BigBomb) card.pMIsBigBomb = true;
    if (m.bombType == BombType::Rocket) card.pMIsRocket = true;
    SmartDropReferenceCells::Beside{card.pMIsBombNeighbour, card.pMBombNeigbourPos, card.pMIsHorRocketNeighbour,
                                    card.pMHorRocketNeigbourPos, card.pMIsVerRocketNeighbour,
                                    card.pMVerRocketNeigbourPos, card.pMIsBigBombNeighbour, card.pMBigBombNeigbourPos}
        .Take(fill.lists[0], fill.specialKinds);
    // 4.
    DeterminePotentialBombsAndMissions(m, fill.direction);
    card.pMIsBigBombPlusBigBomb = m.isBigBombPlusBigBomb;
    card.pMIsBigBombPlusBomb = m.isBigBombPlusBomb;
    card.pMIsBigBombPlusRocket = m.isBigBombPlusRocket;
    card.pMIsBombPlus = m.isBombPlus;
    card.pMIsSpecialBomb = m.isSpecialBomb;
    card.pMIsRocketPlus = m.isRocketPlus;
    // Replaced by this match's value without a maximum, so the point below is computed from the
    // present match's missions, and cardPoint remembers the best.
    card.pMMaxMatchMission = m.maxMissionCount;
    card.pMBombMissions = Largest(m.bombMissions);
    card.pMSpecialBombMissions = Largest(m.specialBombMissions);
    // 5.
    const float point = PossiblePoint(card);
    if (point > card.cardPoint) card.cardPoint = point;
}

bool SmartDropReference::CardTest(Vector2Int c) const {
    // The grid test must come before the index is computed. It also lets the area builders pass
    // cells beyond the edge, which simply do not count.
    if (!OnGrid(c)) return false;
    switch (snap_->kinds[At(c)]) {
    case TileKind::Breakable:
    case TileKind::Box:
    case TileKind::SpecialBox:
    case TileKind::Egg:
    case TileKind::Lock:
    case TileKind::ColorBox:
    case TileKind::MobileBreakable:
    case TileKind::Block: return true;
    // A cell of any other kind still counts when a bubble lies on it.
    default: return snap_->BubbleAt(c);
    }
}

// Counts each cell once, because the cross-shaped areas contain their centre and some other cells
// several times.
int SmartDropReference::CountCardArea(const std::vector<Vector2Int>& cells) const {
    std::vector<Vector2Int> counted;
    for (const Vector2Int c : cells) {
        if (CardTest(c) && !Contains(counted, c)) counted.push_back(c);
    }
    return static_cast<int>(counted.size());
}

// Besides counting, this adds every hit to the shared missionPotential, so calling it twice for a
// line records the cells twice. It asks BoardTest, not CardTest, and does not remove duplicates.
int SmartDropReference::CountBoardLine(const std::vector<Vector2Int>& cells) {
    int count = 0;
    for (const Vector2Int c : cells) {
        if (!BoardTest(c)) continue;
        missionPotential.currCompletableMissionForBombs.push_back(c);
        count += 1;
    }
    return count;
}

// Works in two parts. First the match's bomb is paired with one neighbouring bomb, in the order
// big bomb, bomb, horizontal rocket, vertical rocket; then the bomb's own effect is counted,
// unless a big bomb or rocket is beside it. The bomb type and neighbour fields must be set before
// the call.
void SmartDropReference::DeterminePotentialBombsAndMissions(SmartMatch& m, Direction d) {
    const int w = snap_->width;
    // Radius 1 gives 9 cells and radius 2 gives 25.
    auto square = [](Vector2Int q, int r) {
        std::vector<Vector2Int> cells;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) cells.push_back({q.x + dx, q.y + dy});
        return cells;
    };
    // A cross three cells wide. Each arm is as long as the board's width, in the vertical
    // direction too; cells off the grid are dropped when counted.
    auto specialRocket = [w](Vector2Int q) {
        std::vector<Vector2Int> cells;
        for (int i = 0; i < w; ++i) {
            for (int j = -1; j <= 1; ++j) {
                cells.push_back({q.x + i, q.y + j});
                cells.push_back({q.x - i, q.y + j});
                cells.push_back({q.x + j, q.y + i});
                cells.push_back({q.x + j, q.y - i});
            }
        }
        return cells;
    };
    // The same cross, one cell wide.
    auto rocketPlus = [w](Vector2Int q) {
        std::vector<Vector2Int> cells;
        for (int i = 0; i < w; ++i) {
            cells.push_back({q.x + i, q.y});
            cells.push_back({q.x - i, q.y});
            cells.push_back({q.x, q.y + i});
            cells.push_back({q.x, q.y - i});
        }
        return cells;
    };
    // Adds to both lists together, so the count at an index belongs to the kind at that index.
    auto merge = [&m, this](SpecialBombType kind, const std::vector<Vector2Int>& area) {
        m.specialBombs.push_back(kind);
        m.specialBombMissions.push_back(CountCardArea(area));
    };
    if (m.bombType == BombType::Bomb) {
        // Merges with a big bomb set their flag only; no area is counted for them, so they add
        // nothing to specialBombMissions.
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusBomb = true;
        } else if (m.isBombNeighbour) {
            m.isBombPlus = true;
            merge(SpecialBombType::BombPlus, square(m.bombNeigbourPos, 2));
        } else if (m.isHorRocketNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.horRocketNeigbourPos));
        } else if (m.isVerRocketNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.verRocketNeigbourPos));
        }
    } else if (m.bombType == BombType::Rocket) {
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusRocket = true;
        } else if (m.isBombNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.bombNeigbourPos));
        } else if (m.isHorRocketNeighbour) {
            m.isRocketPlus = true;
            merge(SpecialBombType::RocketPlus, rocketPlus(m.horRocketNeigbourPos));
        } else if (m.isVerRocketNeighbour) {
            m.isRocketPlus = true;
            merge(SpecialBombType::RocketPlus, rocketPlus(m.verRocketNeigbourPos));
        }
    } else if (m.bombType == BombType::BigBomb) {
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusBigBomb = true;
        } else if (m.isBombNeighbour) {
            // A big bomb beside a smaller bomb sets the same flag as the reverse pairing above, so
            // the result does not depend on which of the two the match makes.
            m.isBigBombPlusBomb = true;
        } else if (m.isHorRocketNeighbour || m.isVerRocketNeighbour) {
            m.isBigBombPlusRocket = true;
        }
    }
    // A plain bomb as neighbour does not stop here, so a bomb next to a bomb gets the merged 5 by
    // 5 count and also its own 3 by 3 count below.
    if (m.isBigBombNeighbour || m.isHorRocketNeighbour || m.isVerRocketNeighbour) return;
    // The bomb is placed at the match's smallest cell; its area or line is measured from there and
    // not from the target.
    const Vector2Int v = SmallestCell(m.neighbors);
    if (m.bombType == BombType::Bomb) {
        m.bombs.push_back(DotType::Bomb);
        m.bombMissions.push_back(CountCardArea(square(v, 1)));
    } else if (m.bombType == BombType::Rocket) {
        std::vector<Vector2Int> line;
        // A vertical match counts the full column of v and a horizontal one its full row. The hits
        // also go into missionPotential through CountBoardLine.
        if (d == Direction::Vertical) {
            for (int y = 0; y < snap_->height; ++y) line.push_back({v.x, y});
            m.bombs.push_back(DotType::VerRocket);
        } else {
            for (int x = 0; x < snap_->width; ++x) line.push_back({x, v.y});
            m.bombs.push_back(DotType::HorRocket);
        }
        m.bombMissions.push_back(CountBoardLine(line));
    }
}

// Splits the cards of the newest placeholder by whether they hold any match, so at least one Smart
// must exist. The four lists are cleared first, which allows the split to be repeated on the same
// cards.
void SmartDropReference::CategorizeChartInSmart() {
    Smart& s = smarts.back();
    s.matchType.clear();
    s.matchCard.clear();
    s.noMatchType.clear();
    s.noMatchCard.clear();
    for (const ColorCard& card : s.cards) {
        if (!card.smartMatches.empty()) {
            s.matchType.push_back(card.type);
            s.matchCard.push_back(card);
        } else {
            s.noMatchType.push_back(card.type);
            s.noMatchCard.push_back(card);
        }
    }
    // By card point ascending, the colour moving with its card; equal points
    // keep the colour order.
    std::vector<std::size_t> order;
    // Sorts indices instead of the cards, so one order can be applied to both parallel lists.
    // Points 2.0, 0.5, 2.0 give the order 1, 0, 2, with the best card last.
    for (std::size_t i = 0; i < s.matchCard.size(); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&s](std::size_t a, std::size_t b) { return s.matchCard[a].cardPoint < s.matchCard[b].cardPoint; });
    std::vector<DotType> types;
    std::vector<ColorCard> cards;
    for (const std::size_t i : order) {
        types.push_back(s.matchType[i]);
        cards.push_back(s.matchCard[i]);
    }
    // Stored only after both copies are complete, because the sort and the copying still read the
    // old lists.
    s.matchType = types;
    s.matchCard = cards;
}
