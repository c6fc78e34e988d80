/*
 * Cuts a board snapshot into straight runs of slidable cells, weighs the bombs standing on it and
 * records what possible groups could clear. BoardSmartDrop drives this: it checks the snapshot,
 * keeps a pointer to it, rebuilds the runs and the per-cell marks, then takes either the smart
 * branch or the potential simulation, and scores the difficulty last. Accepted findings add to
 * missionPotential and raise currMaxMissionsWithOneMove, which the score reads. The run indexes
 * must match the current runs, because mapping a slid cell back to its origin and lining up toys
 * and letters both depend on them.
 */
#include "pieces/SmartDropModel.h"

#include "platform/core/Log.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;

namespace {

// Left, right, below, above: the order every search looks at neighbours.
constexpr int kDx[4] = {-1, 1, 0, 0};
constexpr int kDy[4] = {0, 0, -1, 1};

// Any other kind breaks the line, so the cells on its two sides belong to separate runs.
bool InRunKind(TileKind k) {
    return k == TileKind::Dot || k == TileKind::Letter || k == TileKind::Toy || k == TileKind::Egg ||
           k == TileKind::Block;
}

// The remainder in C++ takes the sign of the dividend, so -1 % 5 is -1; adding n and reducing
// again gives 4. n must be above zero.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Checks the parts of a snapshot the searches index blindly.
bool SnapshotIsSound(const SmartDropSnapshot& s, std::string& why) {
    // The sides are widened before multiplying so that a large grid can't overflow int. A negative
    // side gives a meaningless product, but the next test returns before it is used.
    const auto cells = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (s.width <= 0 || s.height <= 0) {
        why = "empty grid";
        return false;
    }
    // These two grids are required. The ones tested below may be left empty, but once filled they
    // must have an entry for each cell.
    if (s.type.size() != cells || s.kinds.size() != cells) {
        why = "type or kind grid does not match the size";
        return false;
    }
    for (const auto* grid : {&s.bubbles, &s.multiDot}) {
        if (!grid->empty() && grid->size() != cells) {
            why = "tile or piece grid does not match the size";
            return false;
        }
    }
    for (const auto* grid : {&s.letters, &s.lockTypes}) {
        if (!grid->empty() && grid->size() != cells) {
            why = "letter grid does not match the size";
            return false;
        }
    }
    // Cells from these lists index the mark arrays directly, so one cell outside the grid would
    // write out of bounds.
    for (const auto& list : s.colors) {
        for (const Vector2Int c : list) {
            if (!s.Contains(c.x, c.y)) {
                why = "cell list leaves the grid";
                return false;
            }
        }
    }
    // Entry i of bombTypes describes cell i of the special list. SearchNeighborBomb and
    // CheckPotentialBombs use one index for both, so the lengths have to agree.
    if (s.bombTypes.size() != s.colors[SmartDropSnapshot::SpecialList].size()) {
        why = "special kinds out of step with the special cells";
        return false;
    }
    return true;
}

} // namespace

SmartDropModel::SmartDropModel(std::uint64_t seed) : rnd(seed) {}

SmartDropModel::~SmartDropModel() = default;

// An empty choice returns 0 without drawing, which leaves both the random sequence and the draw
// counter untouched. The caller still has to make sure that index 0 exists.
int SmartDropModel::RandomIndex(int count) {
    if (count <= 0) return 0;
    ++randomDraws;
    return rnd.Next(count);
}

// Gives a fresh set of cell marks without clearing the array: a cell is marked only while it holds
// the current stamp. Going from stamp 7 to 8 unmarks each cell that holds 7.
std::uint32_t SmartDropModel::NextStamp(std::vector<std::uint32_t>& marks, std::uint32_t& stamp) {
    const auto cells = static_cast<std::size_t>(W()) * static_cast<std::size_t>(H());
    // A grid of another cell count gets new zeroed marks, and the stamp restarts with them.
    if (marks.size() != cells) {
        marks.assign(cells, 0);
        stamp = 0;
    }
    // After the counter wraps round, old marks could equal a new stamp, so they are wiped. Zero
    // stays reserved for cells that were never marked.
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0);
        stamp = 1;
    }
    return stamp;
}

// ---------------------------------------------------------------------------
// Snapshot
// ---------------------------------------------------------------------------

void SmartDropModel::BoardSmartDrop(SmartDropSnapshot& snapshot) {
    std::string why;
    // A rejected snapshot returns before anything is changed, so the runs, potentials and scores
    // of the previous one remain in place.
    if (!SnapshotIsSound(snapshot, why)) {
        Ostrel::Platform::Log::Error("SmartDrop: snapshot ignored: " + why);
        return;
    }
    // Borrowed, not copied: later lookups read through this pointer, so the snapshot must outlive
    // them. It is not const because CheckPotentialBombs erases entries from its special list.
    snap_ = &snapshot;
    potentials.clear();
    currMissionsLeftSingle = snapshot.totalMission;
    currMovesLeft = snapshot.totalMoves;
    // Needs snap_ to be set, and must come before the searches because they work on the runs built
    // here.
    TraverseBoard();
    shifteds.clear();
    // A working copy, since entries are erased from it in step with the special list while
    // potentials are checked.
    currBombTypes = snapshot.bombTypes;
    currMaxMissionsWithOneMove = 0;
    currMissionsLeftCombined = snapshot.totalCombinMission;
    smartDotTypes.clear();
    // Counts automatic matches in a row: three such snapshots give 1, 2, 3, and the first other
    // one sets it back to 0.
    _boardAutoMatchCount = snapshot.isAutoMatch ? _boardAutoMatchCount + 1 : 0;
    totalDotCount = 0;
    for (int n : snapshot.colorCount) totalDotCount += n;
    missionPotential.Clear();
    doubleBombsControlList.clear();

    const auto cells = static_cast<std::size_t>(W()) * static_cast<std::size_t>(H());
    // The first four arrays let a goal cell enter its missionPotential list once per snapshot,
    // however many findings reach it. The last two answer whether a cell is on the mobile or
    // special list without searching that list.
    for (auto* marks : {&inStatic_, &inMobile_, &inToy_, &inTile_, &mobile_, &special_}) marks->assign(cells, 0);
    for (const Vector2Int c : snapshot.colors[SmartDropSnapshot::SpecialList]) special_[static_cast<std::size_t>(Idx(c))] = 1;
    for (const Vector2Int c : snapshot.colors[SmartDropSnapshot::MobileBreakableList]) mobile_[static_cast<std::size_t>(Idx(c))] = 1;
    SnapshotBegun();

    if (snapshot.isSmart) {
        RecycleSmarts();
        matches.clear();
        GenerateSmartShiftedTraverses();
    } else {
        GenerateShiftedColorsForTraverses();
        if (outlet.potentialLight) outlet.potentialLight(potentials);
    }
    // Comes last because it reads the bomb lists and the best single move gathered above. Only a
    // smart snapshot adds a log entry.
    CalculateDifficultyScore(snapshot.isSmart);
}

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

void SmartDropModel::TraverseBoard() {
    // The last snapshot's runs lend their storage to this one's: the board
    // asks after every turn, and a run rarely outgrows the one before it.
    for (auto* runs : {&columnTraverses, &rowTraverses}) {
        for (Traverse& t : *runs) spareRuns_.push_back(std::move(t));
        runs->clear();
    }
    // Hands out an empty run, reusing the storage of a spare one when there is any. The contents
    // must be cleared here, since spares come back with their old cells.
    auto fresh = [this] {
        if (spareRuns_.empty()) return Traverse{};
        Traverse t = std::move(spareRuns_.back());
        spareRuns_.pop_back();
        t.positions.clear();
        t.colors.clear();
        t.isEntry = false;
        return t;
    };
    const SmartDropSnapshot& s = *snap_;
    // The first pass walks each column by rising y, the second each row by rising x. Cells in a
    // run are therefore in ascending order, which the rotation arithmetic relies on.
    for (int pass = 0; pass < 2; ++pass) {
        const bool columns = pass == 0;
        std::vector<Traverse>& runs = columns ? columnTraverses : rowTraverses;
        std::vector<LockInfo> locks;
        const int outer = columns ? s.width : s.height;
        const int inner = columns ? s.height : s.width;
        for (int a = 0; a < outer; ++a) {
            Traverse run = fresh();
            for (int b = 0; b < inner; ++b) {
                const Vector2Int cell = columns ? Vector2Int{a, b} : Vector2Int{b, a};
                const DotType t = s.TypeAt(cell);
                const TileKind k = s.KindAt(cell);
                // An empty cell ends a run because no piece stands there,
                // whatever kind the grid shows for it.
                if (t != DotType::Blank && InRunKind(k)) {
                    run.positions.push_back(cell);
                    run.colors.push_back(t);
                    run.isEntry = true;
                    continue;
                }
                // The line is broken here, so the run so far is closed. In a column of height 8
                // with a box at y 3, this leaves runs 0 to 2 and 4 to 7. The moved-from run has to
                // be replaced before the next cell is added.
                if (!run.positions.empty()) {
                    runs.push_back(std::move(run));
                    run = fresh();
                }
                // Locks are only collected for now, because their letters may drop runs that the
                // walk hasn't reached yet.
                if (t != DotType::Blank && k == TileKind::Lock) locks.push_back({cell, s.LockTypeOf(cell)});
            }
            if (!run.positions.empty()) {
                runs.push_back(std::move(run));
            } else {
                // A line that ended without an open run gives its unused storage back to the pool.
                spareRuns_.push_back(std::move(run));
            }
        }
        // Has to happen before IndexRuns, since erasing a run shifts the numbers of those after
        // it.
        if (!locks.empty()) ApplyLockLetters(runs, locks, columns);
    }
    IndexRuns();
}

// Drops runs that a lock's letters hold still. For columns T means above the lock and D below it;
// for rows R means to its right and L to its left. Each pass collects its own locks, so letters
// spent on columns are back for the rows.
void SmartDropModel::ApplyLockLetters(std::vector<Traverse>& runs, std::vector<LockInfo>& locks, bool columns) {
    const char letters[2] = {columns ? 'T' : 'R', columns ? 'D' : 'L'};
    std::size_t i = 0;
    while (i < runs.size()) {
        // The first cell is enough to tell the side of the whole run, because a lock ends a run
        // and none can lie across it.
        const Vector2Int first = runs[i].positions.front();
        bool dropped = false;
        for (LockInfo& lock : locks) {
            for (char letter : letters) {
                const auto at = lock.lockType.find(letter);
                if (at == std::string::npos) continue;
                const Vector2Int l = lock.position;
                bool applies = false;
                switch (letter) {
                case 'T': applies = first.x == l.x && first.y > l.y; break;
                case 'D': applies = first.x == l.x && first.y < l.y; break;
                case 'R': applies = first.y == l.y && first.x > l.x; break;
                default: applies = first.y == l.y && first.x < l.x; break;
                }
                if (!applies) continue;
                // A letter is spent on the first run it fits. With a T lock at y 3 and runs 4 to 5
                // and 7 to 8 in that column, the run 4 to 5 goes and 7 to 8 stays.
                lock.lockType.erase(at, 1);
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
            if (dropped) break;
        }
        // After an erase the next run has moved into slot i, so i advances only when nothing was
        // dropped.
        if (!dropped) ++i;
    }
}

// Builds the lookup from a cell to its run number and its place in that run, once for columns and
// once for rows; -1 means the cell is in no such run. It must be called again whenever the run
// lists change.
void SmartDropModel::IndexRuns() {
    const auto cells = static_cast<std::size_t>(W()) * static_cast<std::size_t>(H());
    colRun_.assign(cells, -1);
    colIdx_.assign(cells, -1);
    rowRun_.assign(cells, -1);
    rowIdx_.assign(cells, -1);
    for (std::size_t r = 0; r < columnTraverses.size(); ++r) {
        const auto& pos = columnTraverses[r].positions;
        for (std::size_t j = 0; j < pos.size(); ++j) {
            colRun_[static_cast<std::size_t>(Idx(pos[j]))] = static_cast<int>(r);
            colIdx_[static_cast<std::size_t>(Idx(pos[j]))] = static_cast<int>(j);
        }
    }
    // Most of the lining-up work can be skipped for runs without a toy or a letter, so each run is
    // flagged once here and AddToysAndLetters tests the flag first.
    auto lined = [](const Traverse& t) {
        return std::any_of(t.colors.begin(), t.colors.end(),
                           [](DotType c) { return c == DotType::Toy || c == DotType::Letter; });
    };
    colLined_.assign(columnTraverses.size(), 0);
    rowLined_.assign(rowTraverses.size(), 0);
    // Resizing and then clearing the inner lists lets them keep their storage from one snapshot to
    // the next.
    colLinedPieces_.resize(columnTraverses.size());
    rowLinedPieces_.resize(rowTraverses.size());
    for (std::size_t r = 0; r < columnTraverses.size(); ++r) {
        colLined_[r] = lined(columnTraverses[r]) ? 1 : 0;
        colLinedPieces_[r].clear();
        if (colLined_[r]) FindLinedPieces(columnTraverses[r], false, colLinedPieces_[r]);
    }
    for (std::size_t r = 0; r < rowTraverses.size(); ++r) {
        rowLined_[r] = lined(rowTraverses[r]) ? 1 : 0;
        rowLinedPieces_[r].clear();
        if (rowLined_[r]) FindLinedPieces(rowTraverses[r], true, rowLinedPieces_[r]);
    }
    for (std::size_t r = 0; r < rowTraverses.size(); ++r) {
        const auto& pos = rowTraverses[r].positions;
        for (std::size_t j = 0; j < pos.size(); ++j) {
            rowRun_[static_cast<std::size_t>(Idx(pos[j]))] = static_cast<int>(r);
            rowIdx_[static_cast<std::size_t>(Idx(pos[j]))] = static_cast<int>(j);
        }
    }
}

// Returns -1 without a snapshot, off the grid and for a cell outside any run, so callers must test
// the result before indexing with it.
int SmartDropModel::RunAt(Direction d, Vector2Int cell) const {
    if (!snap_ || !OnGrid(cell.x, cell.y)) return -1;
    return (d == Direction::Vertical ? colRun_ : rowRun_)[static_cast<std::size_t>(Idx(cell))];
}

int SmartDropModel::IndexInRun(Direction d, Vector2Int cell) const {
    if (!snap_ || !OnGrid(cell.x, cell.y)) return -1;
    return (d == Direction::Vertical ? colIdx_ : rowIdx_)[static_cast<std::size_t>(Idx(cell))];
}

// Builds the run at each rotation, where entry k is the run slid k places towards its higher end
// with the overflow coming back at the start. For A B C and k = 1, place 0 takes index Wrap(-1, 3)
// = 2, giving C A B. Entry 0 is the run as it stands, and orgins keeps the cell each piece came
// from.
std::vector<ShiftedColors> SmartDropModel::GetAllShiftedColors(const Traverse& run) {
    const int n = static_cast<int>(run.positions.size());
    std::vector<ShiftedColors> out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        ShiftedColors& s = out[static_cast<std::size_t>(k)];
        s.colors.resize(static_cast<std::size_t>(n));
        s.orgins.resize(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            const auto from = static_cast<std::size_t>(Wrap(j - k, n));
            s.colors[static_cast<std::size_t>(j)] = run.colors[from];
            s.orgins[static_cast<std::size_t>(j)] = run.positions[from];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Group rules
// ---------------------------------------------------------------------------

bool SmartDropModel::JoinsGroup(TileKind kind) {
    return kind != TileKind::Empty && kind != TileKind::Box && kind != TileKind::Lock && kind != TileKind::Wall &&
           kind != TileKind::ColorBox;
}

bool SmartDropModel::SpreadsGroup(TileKind kind) {
    // Independent of JoinsGroup: a Toy passes that test but not this one, while a Box passes this
    // one but not that.
    return kind == TileKind::Dot || kind == TileKind::Breakable || kind == TileKind::Box;
}

bool SmartDropModel::StartsGroup(TileKind kind) {
    // Pieces that compute no neighbours never head a group.
    return JoinsGroup(kind) && kind != TileKind::SpecialBox && kind != TileKind::Letter && kind != TileKind::Basket &&
           kind != TileKind::Toy;
}

// The order of the two pieces doesn't matter, because their ranks are sorted first. A HorRocket
// with a Bomb gives ranks 1 and 2, hence SpecialRocket; a piece that is no bomb has rank 0 and
// makes the result Null.
SpecialBombType SmartDropModel::Combine(DotType a, DotType b) {
    auto rank = [](DotType t) {
        if (t == DotType::HorRocket || t == DotType::VerRocket) return 1;
        if (t == DotType::Bomb) return 2;
        if (t == DotType::BigBomb) return 3;
        return 0;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra == 0 || rb == 0) return SpecialBombType::Null;
    const int lo = std::min(ra, rb), hi = std::max(ra, rb);
    if (lo == 1 && hi == 1) return SpecialBombType::RocketPlus;
    if (lo == 1 && hi == 2) return SpecialBombType::SpecialRocket;
    if (lo == 1 && hi == 3) return SpecialBombType::BigBombRocket;
    if (lo == 2 && hi == 2) return SpecialBombType::BombPlus;
    if (lo == 2 && hi == 3) return SpecialBombType::BigBombBomb;
    return SpecialBombType::BigBombPlus;
}

// ---------------------------------------------------------------------------
// Potential simulation
// ---------------------------------------------------------------------------

void SmartDropModel::GenerateShiftedColorsForTraverses() {
    _boardRun = 1;
    // Must run before the runs are examined: CheckPotentialBombs takes cells off the special list,
    // and this search needs the whole list.
    SearchNeighborBomb();
    for (int r = 0; r < static_cast<int>(columnTraverses.size()); ++r) ExamineRunForPotentials(r, Direction::Vertical);
    for (int r = 0; r < static_cast<int>(rowTraverses.size()); ++r) ExamineRunForPotentials(r, Direction::Horizontal);
}

void SmartDropModel::SearchNeighborBomb() {
    auto& specials = snap_->colors[SmartDropSnapshot::SpecialList];
    // Anything that is neither a BigBomb nor a Bomb ranks 1, so a special neighbour of any kind
    // beats the starting rank of 0 and makes a pair.
    auto rank = [](DotType t) { return t == DotType::BigBomb ? 3 : t == DotType::Bomb ? 2 : 1; };
    for (std::size_t i = 0; i < specials.size(); ++i) {
        const Vector2Int a = specials[i];
        const DotType kind = currBombTypes[i];
        int best = -1;
        int bestRank = 0;
        for (int d = 0; d < 4; ++d) {
            const Vector2Int n{a.x + kDx[d], a.y + kDy[d]};
            const auto it = std::find(specials.begin(), specials.end(), n);
            if (it == specials.end()) continue;
            const int at = static_cast<int>(it - specials.begin());
            const int r = rank(currBombTypes[static_cast<std::size_t>(at)]);
            // Only a strictly higher rank replaces the choice, so equal neighbours are settled by
            // the search order. A rocket on the left loses to a bomb on the right, but wins over a
            // rocket there.
            if (r > bestRank) {
                bestRank = r;
                best = at;
            }
        }
        // No special neighbour: the piece counts as a single bomb with its own blast area.
        if (best < 0) {
            missionPotential.currBombCount.push_back(kind);
            CountBoardArea(kind, SpecialBombType::Null, false, a);
            continue;
        }
        std::vector<Vector2Int> pair{a, specials[static_cast<std::size_t>(best)]};
        const std::vector<Vector2Int> counted = pair; // the handler may change its list
        if (outlet.addedCombineBombs) outlet.addedCombineBombs(pair);
        const SpecialBombType combo = Combine(kind, currBombTypes[static_cast<std::size_t>(best)]);
        missionPotential.currSpecialBombCount.push_back(combo);
        CountBoardArea(kind, combo, true, a);
        const auto seen = std::find(doubleBombsControlList.begin(), doubleBombsControlList.end(), counted);
        if (seen != doubleBombsControlList.end()) {
            auto& list = missionPotential.currSpecialBombCount;
            const auto one = std::find(list.begin(), list.end(), combo);
            if (one != list.end()) list.erase(one);
        } else {
            doubleBombsControlList.push_back(counted);
        }
    }
}

// Tells whether a blast on this cell would count as progress. Kinds not listed, such as a plain
// Dot, count only when the cell carries a bubble.
bool SmartDropModel::BoardCellCounts(int x, int y) const {
    if (!OnGrid(x, y)) return false;
    const Vector2Int c{x, y};
    switch (snap_->KindAt(c)) {
    case TileKind::Breakable:
    case TileKind::Box:
    case TileKind::SpecialBox:
    case TileKind::Egg:
    case TileKind::Lock:
    case TileKind::ColorBox:
    case TileKind::MobileBreakable:
    case TileKind::MultiDot:
    case TileKind::Generator:
    case TileKind::Block:
    case TileKind::Monster: return true;
    default: return snap_->BubbleAt(c);
    }
}

// Stricter than BoardCellCounts: MultiDot, Generator and Monster are left out and count only
// through a bubble on their cell.
bool SmartDropModel::CardCellCounts(int x, int y) const {
    if (!OnGrid(x, y)) return false;
    const Vector2Int c{x, y};
    switch (snap_->KindAt(c)) {
    case TileKind::Breakable:
    case TileKind::Box:
    case TileKind::SpecialBox:
    case TileKind::Egg:
    case TileKind::Lock:
    case TileKind::ColorBox:
    case TileKind::MobileBreakable:
    case TileKind::Block: return true;
    default: return snap_->BubbleAt(c);
    }
}

// Counts the goal cells a bomb or pair set off at a would reach, lists them for the bombs, and
// raises the best single move if this count is higher.
void SmartDropModel::CountBoardArea(DotType kind, SpecialBombType pair, bool isPair, Vector2Int a) {
    // A pair with a BigBomb is taken to clear all that is left, so no area is walked.
    if (isPair && (pair == SpecialBombType::BigBombPlus || pair == SpecialBombType::BigBombBomb ||
                   pair == SpecialBombType::BigBombRocket)) {
        currMaxMissionsWithOneMove = currMissionsLeftSingle;
        return;
    }
    const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
    int count = 0;
    auto visit = [&](int x, int y) {
        if (!OnGrid(x, y)) return;
        auto& mark = areaMark_[static_cast<std::size_t>(x * H() + y)];
        // The stamp makes a cell count once within this call even where arms cross. Another bomb
        // gets a new stamp, so the same cell may be listed again for it.
        if (mark == stamp || !BoardCellCounts(x, y)) return;
        mark = stamp;
        missionPotential.currCompletableMissionForBombs.push_back({x, y});
        ++count;
    };
    const int w = W();
    if (!isPair) {
        // A Bomb covers 3 by 3 cells, at most 9, and a rocket its whole line. A lone BigBomb
        // matches no branch here and leaves the count at 0.
        if (kind == DotType::Bomb) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) visit(a.x + dx, a.y + dy);
        } else if (kind == DotType::VerRocket) {
            for (int y = 0; y < H(); ++y) visit(a.x, y);
        } else if (kind == DotType::HorRocket) {
            for (int x = 0; x < W(); ++x) visit(x, a.y);
        }
    } else if (pair == SpecialBombType::BombPlus) {
        // Three cells each way give a 7 by 7 square, at most 49 cells; visit ignores those off the
        // grid.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) visit(a.x + dx, a.y + dy);
    } else if (pair == SpecialBombType::RocketPlus) {
        for (int i = 0; i < w; ++i) {
            visit(a.x + i, a.y);
            visit(a.x - i, a.y);
            visit(a.x, a.y + i);
            visit(a.x, a.y - i);
        }
    } else if (pair == SpecialBombType::SpecialRocket) {
        for (int i = 0; i < w; ++i) {
            // The arms are three cells wide, so the middle cells are visited several times and
            // rely on the stamp to be counted once.
            for (int j = -1; j <= 1; ++j) {
                visit(a.x + i, a.y + j);
                visit(a.x - i, a.y + j);
                visit(a.x + j, a.y + i);
                visit(a.x + j, a.y - i);
            }
        }
    }
    currMaxMissionsWithOneMove = std::max(currMaxMissionsWithOneMove, count);
}

// ---------------------------------------------------------------------------
// Shared steps of a finding
// ---------------------------------------------------------------------------

Vector2Int SmartDropModel::Origin(const Finding& f, Vector2Int cell) const {
    const bool col = f.direction == Direction::Vertical;
    const auto i = static_cast<std::size_t>(Idx(cell));
    // A cell outside the slid run hasn't moved, so it is its own origin.
    if ((col ? colRun_ : rowRun_)[i] != f.run) return cell;
    const Traverse& run = Runs(f.direction)[static_cast<std::size_t>(f.run)];
    const int n = static_cast<int>(run.positions.size());
    // Undoes the slide: in a run of 5 rotated by 2, the piece now at index 1 came from Wrap(1 - 2,
    // 5) = 4.
    return run.positions[static_cast<std::size_t>(Wrap((col ? colIdx_ : rowIdx_)[i] - f.rotation, n))];
}

// For each toy and letter of a run, works out in advance how many baskets it would face at each
// index. Later a rotation needs only a table lookup instead of a search through the baskets.
void SmartDropModel::FindLinedPieces(const Traverse& run, bool across, std::vector<LinedPiece>& out) const {
    // A row slide lines a piece up with a basket in its column, a column
    // slide with one in its row.
    const int n = static_cast<int>(run.positions.size());
    const auto& baskets = snap_->colors[SmartDropSnapshot::BasketList];
    const auto& letterBaskets = snap_->colors[SmartDropSnapshot::LetterBasketList];
    auto inLine = [across](Vector2Int b, Vector2Int t) { return across ? b.x == t.x : b.y == t.y; };
    std::vector<std::string> basketLetters;
    for (int from = 0; from < n; ++from) {
        const DotType kind = run.colors[static_cast<std::size_t>(from)];
        if (kind != DotType::Toy && kind != DotType::Letter) continue;
        LinedPiece piece;
        piece.from = from;
        piece.toy = kind == DotType::Toy;
        piece.homes.assign(static_cast<std::size_t>(n), 0);
        const std::string mine = piece.toy ? std::string() : snap_->LetterOf(run.positions[static_cast<std::size_t>(from)]);
        // The basket letters are fetched once, when the first letter piece turns up, so runs
        // holding only toys skip the work.
        if (!piece.toy && basketLetters.empty()) {
            for (const Vector2Int b : letterBaskets) basketLetters.push_back(snap_->BasketLetterOf(b));
        }
        for (int j = 0; j < n; ++j) {
            const Vector2Int t = run.positions[static_cast<std::size_t>(j)];
            int homes = 0;
            if (piece.toy) {
                // A toy scores at most one however many baskets are in line, while a letter scores
                // one for each matching basket.
                homes = std::any_of(baskets.begin(), baskets.end(), [&](Vector2Int b) { return inLine(b, t); }) ? 1 : 0;
            } else {
                for (std::size_t k = 0; k < letterBaskets.size(); ++k) {
                    const std::string& theirs = basketLetters[k];
                    // An empty basket letter never matches, even if the piece's own letter is
                    // empty too.
                    if (inLine(letterBaskets[k], t) && !theirs.empty() && theirs == mine) ++homes;
                }
            }
            piece.homes[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(homes);
        }
        out.push_back(std::move(piece));
    }
}

void SmartDropModel::AddToysAndLetters(Finding& f) const {
    // Only a toy or a letter lines up, and a run's toys and letters stay put
    // while colours are tried and placed.
    if (!(f.direction == Direction::Vertical ? colLined_ : rowLined_)[static_cast<std::size_t>(f.run)]) return;
    // The piece tables are read from the run's unrotated state; the rotation is applied only when
    // landings are computed below.
    const Traverse& run = Runs(f.direction)[static_cast<std::size_t>(f.run)];
    const auto& pieces = (f.direction == Direction::Vertical ? colLinedPieces_ : rowLinedPieces_)[static_cast<std::size_t>(f.run)];
    const int n = static_cast<int>(run.positions.size());
    // Where each piece lands in this rotation, taken in the order of the cells.
    struct Landing {
        int at;
        const LinedPiece* piece;
    };
    // Up to eight pieces fit on the stack, which spares an allocation for each finding; a longer
    // list moves to the vector.
    Landing landings[8];
    std::vector<Landing> many;
    Landing* land = landings;
    if (pieces.size() > 8) {
        many.resize(pieces.size());
        land = many.data();
    }
    const auto count = pieces.size();
    // The inverse of the step in Origin: in a run of 5 rotated by 2, a piece from index 4 lands at
    // Wrap(6, 5) = 1. Two pieces never share a landing, so the sort has no ties.
    for (std::size_t p = 0; p < count; ++p) land[p] = {Wrap(pieces[p].from + f.rotation, n), &pieces[p]};
    std::sort(land, land + count, [](const Landing& a, const Landing& b) { return a.at < b.at; });
    auto& toys = f.lists[3];
    auto& letters = f.lists[7];
    for (std::size_t p = 0; p < count; ++p) {
        const int homes = land[p].piece->homes[static_cast<std::size_t>(land[p].at)];
        if (homes == 0) continue;
        const Vector2Int t = run.positions[static_cast<std::size_t>(land[p].at)];
        auto& list = land[p].piece->toy ? toys : letters;
        // A cell that is already on the list is left alone, so handling the same finding again
        // doesn't double its goals.
        if (std::find(list.begin(), list.end(), t) != list.end()) continue;
        // The cell is entered once per basket because AddToMissionPotential counts entries; two
        // matching baskets are worth two goals.
        for (int h = 0; h < homes; ++h) list.push_back(t);
    }
}

bool SmartDropModel::AcceptsGroup(const Finding& f) const {
    if (f.group.size() < 3) return false;
    // Exactly three cells must lie in one straight line, so a corner of three is refused. Larger
    // groups are not tested for shape.
    if (f.group.size() == 3) {
        const bool column = f.group[0].x == f.group[1].x && f.group[1].x == f.group[2].x;
        const bool row = f.group[0].y == f.group[1].y && f.group[1].y == f.group[2].y;
        if (!column && !row) return false;
    }
    for (const Vector2Int m : f.mapped) {
        if (snap_->KindAt(m) == TileKind::Dot) return true;
    }
    return false; // pieces under layers or obstacles alone never match
}

// The order matters. Toys and letters must be in the lists before goals are counted, and the
// potential must be added before CheckPotentialBombs, which takes the last entry as the newest.
void SmartDropModel::AcceptPotential(Finding& f) {
    if (!AcceptsGroup(f)) return;
    AddToysAndLetters(f);
    potentials.add(f.start, f.color, f.mapped);
    for (const Vector2Int m : f.mapped) {
        const auto i = static_cast<std::size_t>(Idx(m));
        // The inMobile_ mark is shared with AddToMissionPotential, so a mobile cell reached both
        // ways is still listed once.
        if (mobile_[i] && !inMobile_[i]) {
            inMobile_[i] = 1;
            missionPotential.currCompletableMobileMissions.push_back(m);
        }
    }
    CheckPotentialBombs(f);
    f.goalCount = AddToMissionPotential(f);
    currMaxMissionsWithOneMove = std::max(currMaxMissionsWithOneMove, f.goalCount);
}

// Repeats an accepted finding without testing or recording its goals again. It relies on goalCount
// as AcceptPotential stored it, so that call has to come first.
void SmartDropModel::ReplayPotential(const Finding& f) {
    potentials.add(f.start, f.color, f.mapped);
    CheckPotentialBombs(f);
    currMaxMissionsWithOneMove = std::max(currMaxMissionsWithOneMove, f.goalCount);
}

void SmartDropModel::CheckPotentialBombs(const Finding& f) {
    const int size = static_cast<int>(f.group.size());
    // Fewer than five cells make no bomb, and at least three potentials, the newest included, must
    // be on the list.
    if (size < 5 || potentials.size() < 3) return;
    const auto newest = potentials[potentials.size() - 1];
    const auto before = potentials[potentials.size() - 2];
    if (newest.neighbors.size() < before.neighbors.size()) return;
    // Equally large neighbour lists that share more than four cells are taken as the same chance
    // seen twice. Two lists of six with five cells in common stop here; with four in common they
    // go on.
    if (newest.neighbors.size() == before.neighbors.size()) {
        const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
        for (const Vector2Int c : before.neighbors) areaMark_[static_cast<std::size_t>(Idx(c))] = stamp;
        int shared = 0;
        for (const Vector2Int c : newest.neighbors) shared += areaMark_[static_cast<std::size_t>(Idx(c))] == stamp;
        if (shared > 4) return;
    }
    // Five cells make a rocket along the slide direction, six or seven a Bomb, and eight or more a
    // BigBomb.
    const DotType made = size == 5 ? (f.direction == Direction::Vertical ? DotType::VerRocket : DotType::HorRocket)
                         : size <= 7 ? DotType::Bomb
                                     : DotType::BigBomb;
    missionPotential.currPotantialBombCount.push_back(made);
    // A reference into the snapshot, so the erase below really shortens its special list.
    auto& specials = snap_->colors[SmartDropSnapshot::SpecialList];
    if (specials.empty()) return;
    // Looks for standing bombs beside the group, since the new one could be combined with them.
    for (const Vector2Int g : f.group) {
        for (int d = 0; d < 4; ++d) {
            const Vector2Int b{g.x + kDx[d], g.y + kDy[d]};
            if (!OnGrid(b.x, b.y) || !special_[static_cast<std::size_t>(Idx(b))]) continue;
            special_[static_cast<std::size_t>(Idx(b))] = 0;
            const auto it = std::find(specials.begin(), specials.end(), b);
            if (it == specials.end()) continue;
            // Taken off by index, with its kind, so it counts once per snapshot.
            const auto at = it - specials.begin();
            const DotType kind = currBombTypes[static_cast<std::size_t>(at)];
            specials.erase(it);
            currBombTypes.erase(currBombTypes.begin() + at);
            // If the list holds the same cell twice, the mark is set again so that the remaining
            // entry can still be found.
            if (std::find(specials.begin(), specials.end(), b) != specials.end()) special_[static_cast<std::size_t>(Idx(b))] = 1;
            missionPotential.boardPotensielSpecialBomb.push_back(Combine(made, kind));
        }
    }
}

// Returns the number of goals the finding would score and files their cells by type. The return
// value counts each entry, including cells an earlier finding has recorded, whereas the lists take
// a cell only once per snapshot.
int SmartDropModel::AddToMissionPotential(const Finding& f) {
    int count = 0;
    auto record = [&](std::vector<Vector2Int>& list, std::vector<std::uint8_t>& marks, Vector2Int c) {
        auto& m = marks[static_cast<std::size_t>(Idx(c))];
        if (m) return;
        m = 1;
        list.push_back(c);
    };
    // List 0 is left out, so whatever it holds adds nothing to the count.
    for (int li = 1; li <= 10; ++li) {
        for (const Vector2Int e : f.lists[static_cast<std::size_t>(li)]) {
            ++count;
            // The entries are cells of the slid board; the goal is filed under the cell where the
            // piece stands now.
            const Vector2Int m = Origin(f, e);
            if (li == 2) {
                record(missionPotential.currCompletableMobileMissions, inMobile_, m);
            } else if (li == 3 || li == 7) {
                record(missionPotential.currCompletableToyMissions, inToy_, m);
            } else if (!snap_->MultiDotClaims(e)) {
                record(missionPotential.currCompletableStaticMissions, inStatic_, m);
            }
        }
    }
    for (const Vector2Int g : f.group) {
        const TileKind k = snap_->KindAt(g);
        // The bubble is looked up and filed at g itself, without going through Origin. Under any
        // kind other than Dot or Empty it doesn't count.
        if (snap_->BubbleAt(g) && (k == TileKind::Dot || k == TileKind::Empty)) {
            ++count;
            record(missionPotential.currCompletableTileMissions, inTile_, g);
        }
    }
    return count;
}
