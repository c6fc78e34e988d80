// The snapshot handler, the movable runs with their lock letters, the
// rotations of a run and the virtual arrangement of one rotation.

#include "reference/smartdrop/SmartDropReference.h"

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Vector2Int;

namespace {

// Every part of the snapshot the steps below index, as the board must send it.
bool HoldsTogether(const SmartDropSnapshot& s) {
    // Sizes must be positive before the casts below, where a negative number would turn into a
    // huge cell count.
    if (s.width <= 0 || s.height <= 0) return false;
    const std::size_t cells = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (s.type.size() != cells) return false;
    if (s.kinds.size() != cells) return false;
    // These four grids may be left out altogether, but one that is sent must cover every cell.
    if (!s.bubbles.empty() && s.bubbles.size() != cells) return false;
    if (!s.multiDot.empty() && s.multiDot.size() != cells) return false;
    if (!s.letters.empty() && s.letters.size() != cells) return false;
    if (!s.lockTypes.empty() && s.lockTypes.size() != cells) return false;
    // At does no range check, so a listed cell off the grid has to be refused here.
    for (const auto& list : s.colors) {
        for (const Vector2Int c : list) {
            if (c.x < 0 || c.y < 0 || c.x >= s.width || c.y >= s.height) return false;
        }
    }
    // Entry i of bombTypes is the kind of cell i in the specials list, so the two must be equally
    // long.
    return s.bombTypes.size() == s.colors[SmartDropSnapshot::SpecialList].size();
}

// A Lock is not among these kinds: it ends a run, and TraverseBoard records it.
bool JoinsRun(TileKind k) {
    return k == TileKind::Dot || k == TileKind::Letter || k == TileKind::Toy || k == TileKind::Egg ||
           k == TileKind::Block;
}

bool Has(const std::string& text, char letter) { return text.find(letter) != std::string::npos; }

void Erase(std::string& text, char letter) {
    const auto at = text.find(letter);
    if (at != std::string::npos) text.erase(at, 1);
}

} // namespace

bool SmartDropReference::OnGrid(Vector2Int c) const {
    return c.x >= 0 && c.y >= 0 && c.x < snap_->width && c.y < snap_->height;
}

// Cells are stored column by column: with a height of 9, cell (2, 3) is at 2 * 9 + 3 = 21. The
// cell must be on the grid.
std::size_t SmartDropReference::At(Vector2Int c) const {
    return static_cast<std::size_t>(c.x) * static_cast<std::size_t>(snap_->height) + static_cast<std::size_t>(c.y);
}

// An empty choice gives 0 without touching the generator, so neither the seeded sequence nor the
// count of draws moves on.
int SmartDropReference::RandomIndex(int count) {
    if (count <= 0) return 0;
    ++randomDraws;
    return rnd.Next(count);
}

// The order matters: the runs are built before either generator is called, and the score comes
// last, from the counts and tallies reset and filled above it. A smart pass adds a row to the log;
// the other kind does not.
void SmartDropReference::BoardSmartDrop(SmartDropSnapshot& snapshot) {
    if (!HoldsTogether(snapshot)) return;
    // The address is kept after the call returns, so the caller's snapshot must outlive later use
    // of this object.
    snap_ = &snapshot;
    // 1.
    potentials.clear();
    currMissionsLeftSingle = snapshot.totalMission;
    currMovesLeft = snapshot.totalMoves;
    // 2.
    TraverseBoard();
    // 3.
    shifteds.clear();
    controlPositions.assign(snapshot.type.size(), Vector2Int{});
    currBombTypes = snapshot.bombTypes;
    currMaxMissionsWithOneMove = 0;
    currMissionsLeftCombined = snapshot.totalCombinMission;
    smartDotTypes.clear();
    // 4.
    if (snapshot.isAutoMatch) {
        // Counts automatic matches in a row; the first snapshot that is not one sets it back to 0.
        _boardAutoMatchCount = _boardAutoMatchCount + 1;
    } else {
        _boardAutoMatchCount = 0;
    }
    // 5.
    totalDotCount = 0;
    for (int i = 0; i < 6; ++i) totalDotCount += snapshot.colorCount[static_cast<std::size_t>(i)];
    // 6.
    missionPotential = MissionPotential{};
    doubleBombsControlList.clear();
    // 7.
    if (snapshot.isSmart) {
        // Cleared on a smart pass alone, so the cards and matches of the last one survive the
        // passes in between.
        smarts.clear();
        matches.clear();
        GenerateSmartShiftedTraverses();
    } else {
        GenerateShiftedColorsForTraverses();
        if (outlet.potentialLight) outlet.potentialLight(potentials);
    }
    // 8.
    CalculateDifficultyScore(snapshot.isSmart);
}

void SmartDropReference::TraverseBoard() {
    columnTraverses.clear();
    rowTraverses.clear();
    const SmartDropSnapshot& s = *snap_;

    // Columns walk x, then y; rows y, then x. Each direction records its
    // locks afresh.
    for (const bool columns : {true, false}) {
        std::vector<Traverse>& runs = columns ? columnTraverses : rowTraverses;
        std::vector<LockInfo> locks;
        const int lines = columns ? s.width : s.height;
        const int length = columns ? s.height : s.width;
        for (int a = 0; a < lines; ++a) {
            Traverse run;
            for (int b = 0; b < length; ++b) {
                const Vector2Int cell = columns ? Vector2Int{a, b} : Vector2Int{b, a};
                const DotType t = s.type[At(cell)];
                const TileKind k = s.kinds[At(cell)];
                // An empty cell holds no piece, whatever kind the grid gives it.
                if (t != DotType::Blank && JoinsRun(k)) {
                    run.positions.push_back(cell);
                    run.colors.push_back(t);
                    run.isEntry = true;
                } else {
                    // Blank or blocked cells in a row close a run once and add no empty ones.
                    // Pieces at 0 and 1, a lock at 2 and pieces at 3 and 4 give two runs.
                    if (!run.positions.empty()) runs.push_back(run);
                    run = Traverse{};
                    if (t != DotType::Blank && k == TileKind::Lock) {
                        LockInfo lock;
                        lock.position = cell;
                        lock.lockType = s.LockTypeOf(cell);
                        locks.push_back(lock);
                    }
                }
            }
            // A run that reaches the edge has no cell after it to close it, so it is stored here.
            if (!run.positions.empty()) runs.push_back(run);
        }
        if (!locks.empty()) ApplyLockLetters(runs, locks, columns);
    }
}

// Each letter removes at most one run, the first in list order on its side, and is then used up.
// With a lock "TD" at height 2 of a column, the run below goes by D, then the run above by T; with
// "T" alone the run below stays.
void SmartDropReference::ApplyLockLetters(std::vector<Traverse>& runs, std::vector<LockInfo>& locks, bool columns) {
    // Does the run lie wholly on the lock's side named by the letter?
    auto onSide = [](const Traverse& run, const LockInfo& lock, char letter) {
        // A run without cells would pass for any side; TraverseBoard stores none.
        for (const Vector2Int c : run.positions) {
            const Vector2Int l = lock.position;
            bool side = false;
            if (letter == 'T') side = c.x == l.x && c.y > l.y;
            if (letter == 'D') side = c.x == l.x && c.y < l.y;
            if (letter == 'R') side = c.y == l.y && c.x > l.x;
            if (letter == 'L') side = c.y == l.y && c.x < l.x;
            if (!side) return false;
        }
        return true;
    };
    const char first = columns ? 'T' : 'R';
    const char second = columns ? 'D' : 'L';
    std::size_t i = 0;
    while (i < runs.size()) {
        bool removed = false;
        for (LockInfo& lock : locks) {
            for (const char letter : {first, second}) {
                if (!Has(lock.lockType, letter)) continue;
                if (!onSide(runs[i], lock, letter)) continue;
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
                Erase(lock.lockType, letter);
                removed = true;
                break;
            }
            // After the erase, index i is another run or past the end, so both loops must be left
            // before runs[i] is read again.
            if (removed) break;
        }
        // A removed run's place is taken by the next one, looked at in turn.
        if (!removed) i = i + 1;
    }
}

// Gives -1 for a cell in no run: a blank or a lock, or one whose run was removed by a lock letter.
int SmartDropReference::RunIndexHolding(const std::vector<Traverse>& runs, Vector2Int cell) const {
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (const Vector2Int c : runs[r].positions) {
            if (c == cell) return static_cast<int>(r);
        }
    }
    return -1;
}

// Rotation 0 is the run as it stands, and a run of n cells gives n rotations. An empty run gives
// none, so the remainder below is not taken by 0.
std::vector<ShiftedColors> SmartDropReference::GetAllShiftedColors(const Traverse& run) {
    const int n = static_cast<int>(run.positions.size());
    std::vector<ShiftedColors> all;
    for (int k = 0; k < n; ++k) {
        ShiftedColors shifted;
        for (int j = 0; j < n; ++j) {
            // The remainder keeps the sign of j - k: for n = 4, k = 1, j = 0 it is -1, raised to
            // 3. Rotation 1 of A B C D is thus D A B C.
            int from = (j - k) % n;
            if (from < 0) from += n;
            shifted.colors.push_back(run.colors[static_cast<std::size_t>(from)]);
            shifted.orgins.push_back(run.positions[static_cast<std::size_t>(from)]);
        }
        all.push_back(shifted);
    }
    return all;
}

std::vector<DotType> SmartDropReference::CopyDotTypeArray() {
    const int w = snap_->width, h = snap_->height;
    std::vector<DotType> grid(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), DotType::Blank);
    // Resets the origins along with the grid; otherwise those of an earlier rotation would remain
    // in cells outside the next run.
    controlPositions.assign(grid.size(), Vector2Int{});
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            grid[At({x, y})] = snap_->type[At({x, y})];
            controlPositions[At({x, y})] = {x, y};
        }
    }
    return grid;
}

// Expects a grid fresh from CopyDotTypeArray and a rotation of the same run, as the lengths are
// not checked. For rotation 1 of a three-cell run, its first cell takes the colour and the origin
// of its third.
void SmartDropReference::AssignColorsToPositionsInArray(std::vector<DotType>& grid, const ShiftedColors& shifted,
                                                        const std::vector<Vector2Int>& positions) {
    for (std::size_t j = 0; j < positions.size(); ++j) {
        grid[At(positions[j])] = shifted.colors[j];
        controlPositions[At(positions[j])] = shifted.orgins[j];
    }
}
