// SmartDropSearch: tallying the slides the search accepts.

#include "pieces/SmartDropSearch.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Platform::Vector2Int;

// Keeps, for each padded cell, how many of its four neighbours are marked special. The padding
// gives border cells four valid indices too. Each removal must answer an earlier addition, or the
// unsigned byte wraps from 0 to 255.
void SmartDropSearch::SpecialMarked(int pi, bool on) {
    for (const int n : {pi - ph_, pi + ph_, pi - 1, pi + 1}) {
        auto& near = nearSpecial_[static_cast<std::size_t>(n)];
        near = static_cast<std::uint8_t>(on ? near + 1 : near - 1);
    }
}

void SmartDropSearch::Accept(Finding& f) {
    // Toys and letters must be listed before Tally, which reads lists 3 and 7; runs holding
    // neither skip the work.
    if ((f.direction == Direction::Vertical ? colLined_ : rowLined_)[static_cast<std::size_t>(f.run)]) AddToysAndLetters(f);
    potentials.add(f.start, f.color, f.mapped);
    if (anyMobile_) {
        const int h = snap_->height;
        for (const Vector2Int m : f.mapped) {
            const auto i = static_cast<std::size_t>(m.x * h + m.y);
            // The mark is shared with list 2 in Tally, so a board cell enters the mobile missions
            // once, whichever step meets it first.
            if (mobile_[i] && !inMobile_[i]) {
                inMobile_[i] = 1;
                missionPotential.currCompletableMobileMissions.push_back(m);
            }
        }
    }
    Bombs(f);
    // Kept in the finding so that Replay can raise the maximum without tallying again.
    f.goalCount = Tally(f);
    currMaxMissionsWithOneMove = std::max(currMaxMissionsWithOneMove, f.goalCount);
}

void SmartDropSearch::Replay(const Finding& f) {
    potentials.add(f.start, f.color, f.mapped);
    // Taken afresh, because its outcome depends on the potential added just before and on the
    // specials still listed.
    Bombs(f);
    currMaxMissionsWithOneMove = std::max(currMaxMissionsWithOneMove, f.goalCount);
}

// A slide of five or more would make a special piece, unless it is smaller
// than the potential before it or the same size sharing more than four cells.
void SmartDropSearch::MakesSpecial(const Finding& f) {
    const int size = static_cast<int>(f.group.size());
    if (potentials.size() < 3) return;
    // The finding itself is already the last entry, so the one before it stands at size - 2.
    const auto before = potentials[potentials.size() - 2];
    const auto newest = f.mapped.size();
    if (newest < before.neighbors.size()) return;
    if (newest == before.neighbors.size()) {
        // A new stamp makes old marks stale without clearing them; on wrapping to 0 they are
        // wiped, since old values would come round again.
        if (++shareStamp_ == 0) {
            std::fill(shareMark_.begin(), shareMark_.end(), 0);
            shareStamp_ = 1;
        }
        std::uint32_t* const mark = shareMark_.data();
        const std::uint32_t stamp = shareStamp_;
        const int h = snap_->height;
        for (const Vector2Int c : before.neighbors) mark[c.x * h + c.y] = stamp;
        int shared = 0;
        for (const Vector2Int c : f.mapped) shared += mark[c.x * h + c.y] == stamp;
        // Two fives sharing all five cells count as one special, while two sharing four count as
        // two.
        if (shared > 4) return;
    }
    // Five in a column give VerRocket, six or seven cells Bomb, eight BigBomb.
    const DotType made = size == 5 ? (f.direction == Direction::Vertical ? DotType::VerRocket : DotType::HorRocket)
                         : size <= 7 ? DotType::Bomb
                                     : DotType::BigBomb;
    missionPotential.currPotantialBombCount.push_back(made);
    auto& specials = snap_->colors[SmartDropSnapshot::SpecialList];
    if (specials.empty()) return;
    // Neighbours through the padded grid: its border cells are off the board.
    const int step[4] = {-ph_, ph_, -1, 1};
    for (const Vector2Int g : f.group) {
        const int pg = Pad(g);
        // A zero count spares the four look-ups around this cell.
        if (!nearSpecial_[static_cast<std::size_t>(pg)]) continue;
        for (const int s : step) {
            const int b = board_[static_cast<std::size_t>(pg + s)];
            if (b < 0 || !special_[static_cast<std::size_t>(b)]) continue;
            // The flag and the neighbour counts must change together, or the shortcut above would
            // miss or invent specials.
            special_[static_cast<std::size_t>(b)] = 0;
            SpecialMarked(pg + s, false);
            const Vector2Int cell = Cell(pg + s);
            const auto it = std::find(specials.begin(), specials.end(), cell);
            if (it == specials.end()) continue;
            // Taken off by index, with its kind, so it counts once per snapshot.
            const auto at = it - specials.begin();
            // Read before the erasures, which shift both lists alike to keep them in step.
            const DotType kind = currBombTypes[static_cast<std::size_t>(at)];
            specials.erase(it);
            currBombTypes.erase(currBombTypes.begin() + at);
            // A cell may be listed twice and only one entry was taken, so its mark returns for the
            // other.
            if (std::find(specials.begin(), specials.end(), cell) != specials.end()) {
                special_[static_cast<std::size_t>(b)] = 1;
                SpecialMarked(pg + s, true);
            }
            missionPotential.boardPotensielSpecialBomb.push_back(Combine(made, kind));
        }
    }
}

// Counts every noted entry for this slide but records each board cell once per mission list: a box
// beside two different slides adds one to both counts and one entry to the static missions.
int SmartDropSearch::Tally(const Finding& f) {
    int count = 0;
    auto record = [&](std::vector<Vector2Int>& list, std::vector<std::uint8_t>& marks, Vector2Int c) {
        auto& m = marks[static_cast<std::size_t>(Idx(c))];
        if (m) return;
        m = 1;
        list.push_back(c);
    };
    // The search notes which lists it wrote; the toys and letters come after.
    unsigned lists = noted_ & ~1u;
    if (!f.lists[3].empty()) lists |= 1u << 3;
    if (!f.lists[7].empty()) lists |= 1u << 7;
    // Each pass clears the lowest set bit: with bits 1 and 6 set, list 1 is tallied, then list 6.
    for (; lists != 0; lists &= lists - 1) {
        const int li = __builtin_ctz(lists);
        for (const Vector2Int e : f.lists[static_cast<std::size_t>(li)]) {
            ++count;
            const Vector2Int m = Origin(f, e);
            if (li == 2) {
                record(missionPotential.currCompletableMobileMissions, inMobile_, m);
            } else if (li == 3 || li == 7) {
                record(missionPotential.currCompletableToyMissions, inToy_, m);
            } else if (!snap_->MultiDotClaims(e)) {
                // The count has already risen, so a cell claimed by a multi-cell piece still
                // counts and is merely not recorded.
                record(missionPotential.currCompletableStaticMissions, inStatic_, m);
            }
        }
    }
    if (anyTileGoal_) {
        const int h = snap_->height;
        for (const Vector2Int g : f.group) {
            // Tile goals stay put while pieces slide, so the slid cell is tested and recorded
            // without mapping it back.
            if (!tileGoal_[static_cast<std::size_t>(g.x * h + g.y)]) continue;
            ++count;
            record(missionPotential.currCompletableTileMissions, inTile_, g);
        }
    }
    return count;
}
