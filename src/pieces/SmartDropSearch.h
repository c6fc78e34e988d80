#pragma once
// SmartDropSearch: the game's search over rotated runs.
//
// It keeps its own copy of the grid with a one-cell border (so neighbours
// need no bounds test) and slides a run by rewriting only the run's cells,
// rotation by rotation, instead of copying the grid for every start cell. A
// start cell is searched only when its neighbours could gather three cells,
// group membership is a stamp grid, and the piece on a cell is read directly.
// Within one rotation a group found from one of its cells is only retraced
// (for its own order) from the others. A card skips every run that no
// same-coloured path could link to the new dot.
//
// A refill on a nearly empty board reruns the potential search after every
// new dot. Each run therefore remembers the groups it found and the cells it
// read; a new dot invalidates only the runs that read its cell, and the
// others hand their groups to the tally again unchanged.
//
// It gives exactly what the literal search gives, finding for finding: the
// comparison over generated boards in the tests holds it to that.

#include "pieces/SmartDropModel.h"

#include <cstdint>
#include <vector>

class SmartDropSearch final : public SmartDropModel {
public:
    explicit SmartDropSearch(std::uint64_t seed) : SmartDropModel(seed) {}

    // Runs searched afresh and runs whose remembered groups were taken again.
    long long searchedRuns = 0;
    long long replayedRuns = 0;

protected:
    void SnapshotBegun() override;
    void CellPlaced(Vector2Int cell) override;
    void ExamineRunForPotentials(int run, Direction d) override;
    void ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p, const std::vector<Vector2Int>& same,
                           const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                           ColorCard& card) override;

private:
    // What one run found in the last potential search, and what it read.
    struct RunMemory {
        bool valid = false;
        int count = 0;
        std::vector<Finding> findings;
        std::vector<std::uint64_t> read; // one bit per board cell
    };

    int Pad(int x, int y) const { return (x + 1) * ph_ + (y + 1); }
    int Pad(Vector2Int c) const { return Pad(c.x, c.y); }
    Vector2Int Cell(int pi) const { return cellAt_[static_cast<std::size_t>(pi)]; }
    void Rotate(int k);     // writes rotation k of the current run into the grid
    void RestoreRun();      // the run's cells as the snapshot has them
    void Restore(int pi);   // one cell as the snapshot has it
    void Search(Finding& f, int startPad);
    void Visit(Finding& f, int pi);
    template <bool Track>
    void VisitCells(Finding& f, int pi);
    // The search order of a known group from another of its cells.
    void Retrace(int pi);
    // After a search from a start cell: when the start is in its group and
    // every member spreads it, the group is the same from any member, so
    // its cells remember it for the rest of the rotation.
    void RememberGroup(int startPad, bool accepted, int goalCount);
    // Notes that the run's search read this cell (border cells are never placed on).
    void Touch(int pi) {
        if (!track_) return;
        const int cell = board_[static_cast<std::size_t>(pi)];
        if (cell >= 0) (*track_)[static_cast<std::size_t>(cell) >> 6] |= std::uint64_t{1} << (cell & 63);
    }
    // Whether a search from the start cell could gather three cells at all:
    // two joining neighbours, or one that spreads to a further one.
    bool CouldGatherThree(int pi, std::uint8_t c);
    template <bool Track>
    bool Gathers(int pi, std::uint8_t c);

    bool Joins(int pi, std::uint8_t c) const {
        return colour_[static_cast<std::size_t>(pi)] == c && kRulesJoin_[kind_[static_cast<std::size_t>(pi)]];
    }

    int ph_ = 0; // padded height
    std::vector<std::uint8_t> colour_; // DotType of the piece in the arrangement; Blank on the border
    std::vector<std::uint8_t> kind_;   // tileKind of that piece
    std::vector<std::uint8_t> own_;    // tileKind of the piece the snapshot has on the cell
    std::vector<int> origin_;          // padded cell the piece came from
    std::vector<int> board_;           // board index of a padded cell, -1 on the border
    std::vector<Vector2Int> cellAt_;   // board cell of a padded cell
    bool kRulesJoin_[32] = {};
    bool kRulesSpread_[32] = {};
    std::vector<std::uint32_t> mark_;
    std::uint32_t stamp_ = 0;
    std::vector<int> group_; // padded cells in the order found

    const Traverse* run_ = nullptr;
    std::vector<int> runPad_; // padded cells of the current run
    std::vector<int> runKind_;
    std::vector<int> sources_; // run indices whose content may start a group

    // Groups already searched in the current rotation.
    struct KnownGroup {
        bool accepted;
        int goalCount;
    };
    std::vector<std::uint32_t> knownStamp_; // rotation stamp per padded cell
    std::vector<int> knownId_;              // index in known_
    std::uint32_t rotationStamp_ = 0;
    std::vector<KnownGroup> known_;

    // Cells that could ever link to the placeholder: same colour, joining,
    // connected to it on the unslid board. A run none of whose neighbours is
    // among them cannot bring the new dot into a group.
    void MarkReach(int placeholderPad, std::uint8_t c);
    std::vector<std::uint32_t> reach_;
    std::uint32_t reachStamp_ = 0;
    std::uint32_t reachFor_ = 0; // the card (its same-colour stamp) the marks belong to
    std::vector<int> stack_;
    std::uint8_t colourSought_ = 0;
    std::vector<std::uint64_t>* track_ = nullptr;

    std::vector<RunMemory> columnMemory_, rowMemory_;
    Finding scratch_;
};
