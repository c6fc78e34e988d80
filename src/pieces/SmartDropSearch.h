#pragma once
// SmartDropSearch: the game's search over rotated runs.
//
// It keeps its own copy of the grid with a one-cell border (so neighbours
// need no bounds test) and slides a run by rewriting only the run's cells,
// rotation by rotation, instead of copying the grid for every start cell.
// Group membership is a stamp grid and the piece on a cell is read directly.
// A piece keeps its neighbours along the run under every rotation, and the
// cells beside the run stay put, so bit masks made once per run tell for a
// whole rotation which start cells have a joining neighbour and which of them
// can only make a pair or a bent three (both refused); only the others are
// searched, and a rotation is written into the grid only when one is left.
// Within one rotation a group found from one of its cells is only retraced
// (for its own order) from the others. A card skips every run that no
// same-coloured path could link to the new dot.
//
// A refill reruns the potential search after every new dot on a nearly
// empty board, and after every five otherwise. Each run therefore remembers
// the groups it found and the cells it read, colour by colour; a new dot
// invalidates only the runs that hold its cell or read it while looking for
// its colour, and the others hand their groups to the tally again unchanged.
// A placeholder neither joins nor is noted by a search, so to a search for
// another colour the cell reads the same before and after its dot is placed.
//
// It gives exactly what a plain search gives, finding for finding: the
// comparison with the tests' reference over generated boards holds it to that.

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
    struct RunMemory;
    template <bool Track>
    void SearchRun(RunMemory& memory, int run, Direction d);
    struct RunMemory {
        bool valid = false;
        int count = 0;
        std::vector<Finding> findings;
        // Per finding: the lists its last use may have written, one bit per
        // list, so only those are cleared when it is used again.
        std::vector<unsigned> written;
        // One bit per padded cell: the run's own cells, and per plain colour
        // (six slices) the cells around which it read while looking for that
        // colour (it read those and their neighbours).
        std::vector<std::uint64_t> cells;
        std::vector<std::uint64_t> read;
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
    // The search order of a known group from another of its cells, into the finding.
    void Retrace(Finding& f, int pi);
    // After a search from a start cell: when the start is in its group and
    // every member spreads it, the group is the same from any member, so
    // its cells remember it for the rest of the rotation.
    void RememberGroup(int startPad, bool accepted, int goalCount);
    // Notes that the run's search read this padded cell and maybe its
    // neighbours while looking for the tracked colour (border cells are noted
    // too; nothing is ever placed on them). The run's read cells are these
    // and their neighbours.
    void Touch(int pi) {
        if (!track_) return;
        const auto at = static_cast<std::size_t>(pi);
        track_[at >> 6] |= std::uint64_t{1} << (at & 63);
    }
    // The colour whose reads the following touches note.
    void TrackColour(std::uint8_t c) {
        if (tracking_) track_ = centres_.data() + static_cast<std::size_t>(c) * Words();
    }
    // What a search from the start cell would find, told from its first
    // members: fewer than three cells, exactly three not in a line (both
    // refused as they stand), or something the full search must look at.
    enum class Sifted { NoGroup, Bent, Search };
    Sifted Sift(int pi, std::uint8_t c);
    template <bool Track>
    Sifted SiftCells(int pi, std::uint8_t c);
    // A refused group of three found by the sift, known for the rest of the rotation.
    void RememberBent();
    // A pair with nothing else joining: refused from either of its cells.
    bool siftPair_ = false;
    int siftMembers_[3] = {};

    bool Joins(int pi, std::uint8_t c) const { return join_[static_cast<std::size_t>(pi)] == c; }
    std::uint8_t Flags(std::uint8_t kind) const {
        return static_cast<std::uint8_t>((kRulesSpread_[kind] ? kSpreads : 0) | (kRulesStart_[kind] ? kStarts : 0));
    }
    // Puts a piece on a padded cell, keeping the derived tables in step.
    void Put(int pi, std::uint8_t colour, std::uint8_t kind, int origin) {
        const auto i = static_cast<std::size_t>(pi);
        colour_[i] = colour;
        kind_[i] = kind;
        origin_[i] = origin;
        join_[i] = kRulesJoin_[kind] ? colour : kNoJoin;
        flags_[i] = Flags(kind);
    }
    // What a group search notes about a neighbour that is not one of its members.
    void NoteNeighbour(Finding& f, int n, std::uint8_t v);

    int ph_ = 0; // padded height
    static constexpr std::uint8_t kNoJoin = 0xFF;
    std::vector<std::uint8_t> colour_; // DotType of the piece in the arrangement; Blank on the border
    std::vector<std::uint8_t> join_;   // that colour when the piece joins groups, kNoJoin otherwise
    // The piece spreads a group, heads one. While a run is slid, kind_ keeps
    // the unslid kinds; these flags and join_ follow the slide.
    static constexpr std::uint8_t kSpreads = 1, kStarts = 2;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint8_t> ownListed_; // the snapshot's piece is a colour box (1) or a breakable (2)
    std::vector<std::uint8_t> kind_;   // tileKind of the piece, unslid
    std::vector<std::uint8_t> own_;    // tileKind of the piece the snapshot has on the cell
    std::vector<int> origin_;          // padded cell the piece came from
    std::vector<int> board_;           // board index of a padded cell, -1 on the border
    std::vector<Vector2Int> cellAt_;   // board cell of a padded cell
    bool kRulesJoin_[32] = {};
    bool kRulesSpread_[32] = {};
    bool kRulesStart_[32] = {};
    std::vector<std::uint32_t> mark_;
    std::uint32_t stamp_ = 0;
    std::vector<int> group_; // padded cells in the order found (the first groupSize_)
    int groupSize_ = 0;
    struct Frame {
        int cell;
        std::uint8_t wanted; // neighbours still to look at, one bit per direction
        std::uint8_t listed; // ownListed_ of the cell, noted when its branch ends
    };
    std::vector<Frame> frames_;
    // The found cells into the finding, as arranged and as board cells.
    void CopyGroup(Finding& f) const;
    void NoteListed(Finding& f, int n, std::uint8_t listed);

    const Traverse* run_ = nullptr;
    std::vector<int> runPad_; // padded cells of the current run
    std::vector<int> runKind_;
    // The run's pieces in run order, twice over and field by field, so that
    // rotation k is the slice starting at n - k; on a column run the slice
    // is copied as it stands.
    std::vector<std::uint8_t> twiceColour_, twiceJoin_, twiceFlags_;
    std::vector<int> twiceOrigin_;
    int runStride_ = 0; // padded step between the run's cells when they are evenly spaced, else 0
    std::vector<int> sources_; // run indices whose content may start a group
    // Per run index: the run's neighbouring piece before / after it joins
    // its colour (the pair stays together under every rotation).
    std::vector<std::uint8_t> joinsPrev_, joinsNext_;
    // Padded cells beside each run cell across the run, and beyond its ends.
    std::vector<int> sideA_, sideB_;
    // In the rotation being searched, per run cell: its joining neighbours
    // and the run index of the piece on it (when that piece may start a group).
    std::vector<std::uint8_t> joinedAt_;
    std::vector<int> pieceAt_;
    int beforeRun_ = 0, afterRun_ = 0;
    // The cells around which a refill's search of one run reads, six
    // slices, one per plain colour; handed to the run's memory when done.
    std::vector<std::uint64_t> centres_;
    // The cells and their neighbours.
    void Spread(const std::uint64_t* centres, std::uint64_t* read) const;
    void PrepareRun(Direction d);
    // A new rotation: forgets the groups of the last one.
    void NextRotation();
    // How many neighbours of the cell j that piece i of the run lands on
    // join its colour c, read without writing the rotation.
    int JoinedNeighbours(int i, int j, int n, std::uint8_t c) const {
        const auto at = static_cast<std::size_t>(j);
        const auto piece = static_cast<std::size_t>(i);
        return (join_[static_cast<std::size_t>(sideA_[at])] == c) + (join_[static_cast<std::size_t>(sideB_[at])] == c) +
               (j > 0 ? joinsPrev_[piece] : join_[static_cast<std::size_t>(beforeRun_)] == c) +
               (j < n - 1 ? joinsNext_[piece] : join_[static_cast<std::size_t>(afterRun_)] == c);
    }

    // Groups already searched in the current rotation. Each has a tag,
    // unique over the snapshot, on its cells; the rotation's tags start at
    // rotationBase_, so a cell is in a known group when its tag is not below it.
    struct KnownGroup {
        bool accepted;
        int goalCount;
        int size;
    };
    std::vector<std::uint32_t> knownTag_; // per padded cell
    std::uint32_t nextTag_ = 1, rotationBase_ = 1;
    bool Known(int pi) const { return knownTag_[static_cast<std::size_t>(pi)] >= rotationBase_; }
    const KnownGroup& KnownAt(int pi) const {
        return known_[static_cast<std::size_t>(knownTag_[static_cast<std::size_t>(pi)] - rotationBase_)];
    }
    void MarkKnown(const int* cells, int count, KnownGroup group);
    std::vector<KnownGroup> known_;

    // Cells that could ever link to the placeholder: same colour, joining,
    // connected to it on the unslid board. A run none of whose neighbours is
    // among them cannot bring the new dot into a group.
    void MarkReach(int placeholderPad, std::uint8_t c);
    std::vector<std::uint64_t> reachBits_; // one bit per padded cell
    bool Reached(int pi) const {
        const auto at = static_cast<std::size_t>(pi);
        return (reachBits_[at >> 6] >> (at & 63)) & 1;
    }
    // A run's cells and their neighbours, one bit per padded cell, made when first asked for in a snapshot.
    const std::vector<std::uint64_t>& RunArea(int run, Direction d);
    std::vector<std::vector<std::uint64_t>> columnArea_, rowArea_;
    std::size_t Words() const { return (colour_.size() + 63) / 64; }
    std::uint32_t reachFor_ = 0; // the card (its same-colour stamp) the marks belong to
    std::vector<int> exits_;     // run indices beside a marked cell off the run
    std::vector<int> stack_;
    // In the rotation being searched for a card: the cells linked to the new
    // dot by pieces that join its colour. A group holds the new dot only when
    // its start is among them, so other starts are not searched.
    void MarkLinked(int dotPad, std::uint8_t c);
    bool Linked(int pi) const { return linkMark_[static_cast<std::size_t>(pi)] == linkStamp_; }
    std::vector<std::uint32_t> linkMark_;
    std::vector<std::uint8_t> acrossAt_; // per run index: a cell of the card's colour beside it across the run
    std::uint32_t linkStamp_ = 0;
    std::uint8_t colourSought_ = 0;
    std::uint64_t* track_ = nullptr; // the tracked colour's slice of centres_
    bool tracking_ = false;

    std::vector<RunMemory> columnMemory_, rowMemory_;
    Finding scratch_;

    // ---- Tallying an accepted slide ------------------------------------------------
    // The model's steps after a slide's group is accepted, as the search needs
    // them thousands of times a snapshot: same lists, same order, same counts,
    // but from tables made once per snapshot, skipping what the snapshot
    // cannot hold (no bubbles, no layered dots, no special pieces).
    // Right after the finding's own group search, once it passed AcceptsGroup.
    void Accept(Finding& f);
    void Replay(const Finding& f);
    void Repeat(Finding& f, int goalCount) {
        f.goalCount = goalCount;
        Replay(f);
    }
    // Only a slide of five or more cells can make a special piece.
    void Bombs(const Finding& f) {
        if (f.group.size() >= 5) MakesSpecial(f);
    }
    void MakesSpecial(const Finding& f);
    int Tally(const Finding& f);
    std::vector<std::uint8_t> tileGoal_; // per board cell: a bubble tile under a dot or an empty kind
    bool anyTileGoal_ = false;
    bool anyMobile_ = false;
    std::vector<std::uint32_t> shareMark_; // per board cell: on the potential before the newest
    std::uint32_t shareStamp_ = 0;
    // Per padded cell: how many of its neighbours are special pieces not yet
    // taken off their list, kept in step with the model's marks.
    std::vector<std::uint8_t> nearSpecial_;
    void SpecialMarked(int pi, bool on);
    // Lists the last group search wrote to, one bit per list.
    unsigned noted_ = 0;
};
