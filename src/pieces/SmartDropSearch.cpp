#include "pieces/SmartDropSearch.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Platform::Vector2Int;

namespace {

constexpr auto kBlank = static_cast<std::uint8_t>(DotType::Blank);

// Per tileKind: joins a group, spreads it, heads it.
struct KindRules {
    bool joins[32] = {};
    bool spreads[32] = {};
    bool starts[32] = {};
    KindRules() {
        for (int k = 0; k <= static_cast<int>(TileKind::Monster); ++k) {
            const auto kind = static_cast<TileKind>(k);
            joins[k] = SmartDropModel::JoinsGroup(kind);
            spreads[k] = SmartDropModel::SpreadsGroup(kind);
            starts[k] = SmartDropModel::StartsGroup(kind);
        }
    }
};
const KindRules kRules;

void AddOnce(std::vector<Vector2Int>& list, Vector2Int c) {
    for (const Vector2Int e : list) {
        if (e == c) return;
    }
    list.push_back(c);
}

} // namespace

void SmartDropSearch::SnapshotBegun() {
    const int w = snap_->width, h = snap_->height;
    ph_ = h + 2;
    const auto padded = static_cast<std::size_t>((w + 2) * ph_);
    colour_.assign(padded, kBlank);
    join_.assign(padded, kNoJoin);
    flags_.assign(padded, 0);
    ownListed_.assign(padded, 0);
    kind_.assign(padded, static_cast<std::uint8_t>(TileKind::Dot));
    own_.assign(padded, static_cast<std::uint8_t>(TileKind::Dot));
    origin_.assign(padded, -1);
    board_.assign(padded, -1);
    cellAt_.assign(padded, Vector2Int{-1, -1});
    for (int k = 0; k < 32; ++k) {
        kRulesJoin_[k] = kRules.joins[k];
        kRulesSpread_[k] = kRules.spreads[k];
        kRulesStart_[k] = kRules.starts[k];
    }
    mark_.assign(padded, 0);
    stamp_ = 0;
    group_.assign(padded, 0);
    groupSize_ = 0;
    frames_.resize(padded + 1);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int pi = Pad(x, y);
            const auto i = static_cast<std::size_t>(x * h + y);
            Put(pi, static_cast<std::uint8_t>(snap_->type[i]), static_cast<std::uint8_t>(snap_->kinds[i]), pi);
            own_[static_cast<std::size_t>(pi)] = static_cast<std::uint8_t>(snap_->kinds[i]);
            ownListed_[static_cast<std::size_t>(pi)] = snap_->kinds[i] == TileKind::ColorBox    ? 1
                                                       : snap_->kinds[i] == TileKind::Breakable ? 2
                                                                                                : 0;
            board_[static_cast<std::size_t>(pi)] = x * h + y;
            cellAt_[static_cast<std::size_t>(pi)] = {x, y};
        }
    }
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    tileGoal_.assign(cells, 0);
    anyTileGoal_ = false;
    if (!snap_->bubbles.empty()) {
        for (std::size_t i = 0; i < cells; ++i) {
            const TileKind k = snap_->kinds[i];
            tileGoal_[i] = snap_->bubbles[i] != 0 && (k == TileKind::Dot || k == TileKind::Empty);
            anyTileGoal_ = anyTileGoal_ || tileGoal_[i];
        }
    }
    anyMobile_ = std::find(mobile_.begin(), mobile_.end(), std::uint8_t{1}) != mobile_.end();
    shareMark_.assign(cells, 0);
    shareStamp_ = 0;
    nearSpecial_.assign(padded, 0);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (special_[static_cast<std::size_t>(x * h + y)]) SpecialMarked(Pad(x, y), true);
        }
    }
    const std::size_t words = (cells + 63) / 64;
    columnMemory_.resize(columnTraverses.size());
    rowMemory_.resize(rowTraverses.size());
    for (auto* memory : {&columnMemory_, &rowMemory_}) {
        for (RunMemory& m : *memory) {
            m.valid = false;
            m.read.assign(words, 0);
        }
    }
}

void SmartDropSearch::CellPlaced(Vector2Int cell) {
    Restore(Pad(cell));
    const int i = cell.x * snap_->height + cell.y;
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    for (auto* memory : {&columnMemory_, &rowMemory_}) {
        for (RunMemory& m : *memory) {
            if (m.valid && (m.read[static_cast<std::size_t>(i) >> 6] & bit)) m.valid = false;
        }
    }
}

void SmartDropSearch::Restore(int pi) {
    const Vector2Int c = Cell(pi);
    const auto i = static_cast<std::size_t>(c.x * snap_->height + c.y);
    Put(pi, static_cast<std::uint8_t>(snap_->type[i]), own_[static_cast<std::size_t>(pi)], pi);
}

void SmartDropSearch::Rotate(int k) {
    const int n = static_cast<int>(runPad_.size());
    std::uint8_t* const colour = colour_.data();
    std::uint8_t* const join = join_.data();
    std::uint8_t* const flags = flags_.data();
    int* const origin = origin_.data();
    const int* const pad = runPad_.data();
    const Piece* const piece = pieces_.data();
    int from = n - k;
    if (from == n) from = 0;
    for (int j = 0; j < n; ++j) {
        const auto pj = static_cast<std::size_t>(pad[j]);
        const Piece& p = piece[from];
        colour[pj] = p.colour;
        join[pj] = p.join;
        flags[pj] = p.flags;
        origin[pj] = pad[from];
        if (++from == n) from = 0;
    }
}

void SmartDropSearch::RestoreRun() {
    for (const int pi : runPad_) Restore(pi);
}

bool SmartDropSearch::CouldGatherThree(int pi, std::uint8_t c) {
    return track_ ? Gathers<true>(pi, c) : Gathers<false>(pi, c);
}

template <bool Track>
bool SmartDropSearch::Gathers(int pi, std::uint8_t c) {
    const int around[4] = {pi - ph_, pi + ph_, pi - 1, pi + 1};
    int joined = -1;
    for (const int n : around) {
        if constexpr (Track) Touch(n);
        if (!Joins(n, c)) continue;
        if (joined >= 0) return true;
        joined = n;
    }
    if (joined < 0 || !(flags_[static_cast<std::size_t>(joined)] & kSpreads)) return false;
    // One neighbour: the group is it and the start cell unless it reaches on.
    const int further[4] = {joined - ph_, joined + ph_, joined - 1, joined + 1};
    for (const int n : further) {
        if (n == pi) continue;
        if constexpr (Track) Touch(n);
        if (Joins(n, c)) return true;
    }
    return false;
}

void SmartDropSearch::Visit(Finding& f, int pi) {
    if (track_) {
        VisitCells<true>(f, pi);
    } else {
        VisitCells<false>(f, pi);
    }
}

// A depth-first search that looks at neighbours left, right, below, above
// and enters a member as soon as it is found; kept on an explicit stack, with
// the tables in locals, because it runs for every start cell of every slide.
// Each cell's neighbours are sifted once when it is entered: only members
// and cells with something to note are looked at again, in the same order.
template <bool Track>
void SmartDropSearch::VisitCells(Finding& f, int startPad) {
    const int step[4] = {-ph_, ph_, -1, 1};
    std::uint32_t* const mark = mark_.data();
    const std::uint8_t* const colour = colour_.data();
    const std::uint8_t* const join = join_.data();
    const std::uint8_t* const flags = flags_.data();
    const std::uint8_t* const listed = ownListed_.data();
    const int* const board = board_.data();
    std::uint64_t* const read = Track ? track_->data() : nullptr;
    int* const out = group_.data();
    Frame* const stack = frames_.data();
    const std::uint32_t stamp = stamp_;
    const std::uint8_t sought = colourSought_;
    auto enter = [&](int cell) {
        unsigned wanted = 0;
        for (unsigned d = 0; d < 4; ++d) {
            const auto ni = static_cast<std::size_t>(cell + step[d]);
            if constexpr (Track) {
                // Members were read when they were found; reading them again is harmless.
                const int at = board[ni];
                if (at >= 0) read[static_cast<std::size_t>(at) >> 6] |= std::uint64_t{1} << (at & 63);
            }
            const std::uint8_t v = colour[ni];
            const bool look = v == sought ? (join[ni] == sought || listed[ni] != 0) : (v > 5 && v != kBlank);
            wanted |= static_cast<unsigned>(look && mark[ni] != stamp) << d;
        }
        return static_cast<std::uint8_t>(wanted);
    };
    int size = 0, top = 0;
    stack[top++] = {startPad, enter(startPad), 0};
    while (top > 0) {
        Frame& fr = stack[top - 1];
        if (fr.wanted == 0) {
            --top;
            // A member on a colour box or breakable cell is noted once its
            // branch is done, as the search back from it would.
            if (fr.listed) NoteListed(f, fr.cell, fr.listed);
            continue;
        }
        const int d = __builtin_ctz(fr.wanted);
        fr.wanted = static_cast<std::uint8_t>(fr.wanted & (fr.wanted - 1));
        const int n = fr.cell + step[d];
        const auto ni = static_cast<std::size_t>(n);
        if (mark[ni] == stamp) continue; // reached meanwhile through a deeper branch
        const std::uint8_t v = colour[ni];
        if (v == sought) {
            if (join[ni] == sought) {
                mark[ni] = stamp;
                out[size++] = n;
                if (flags[ni] & kSpreads) {
                    const std::uint8_t wanted = enter(n);
                    stack[top++] = {n, wanted, listed[ni]};
                    continue;
                }
            }
            if (listed[ni]) NoteListed(f, n, listed[ni]);
            continue;
        }
        NoteNeighbour(f, n, v);
    }
    groupSize_ = size;
}

void SmartDropSearch::NoteListed(Finding& f, int n, std::uint8_t listed) {
    noted_ |= listed == 1 ? 1u << 4 : 1u << 6;
    AddOnce(f.lists[listed == 1 ? 4 : 6], Cell(n));
}

void SmartDropSearch::NoteNeighbour(Finding& f, int n, std::uint8_t v) {
    switch (static_cast<DotType>(v)) {
    case DotType::Bomb:
    case DotType::HorRocket:
    case DotType::VerRocket:
    case DotType::BigBomb:
        f.lists[0].push_back(Cell(n));
        f.specialKinds.push_back(static_cast<DotType>(v));
        noted_ |= 1u << 0;
        break;
    case DotType::Box:
        AddOnce(f.lists[1], Cell(n));
        noted_ |= 1u << 1;
        break;
    case DotType::Block:
    case DotType::Egg:
        AddOnce(f.lists[2], Cell(n));
        noted_ |= 1u << 2;
        break;
    case DotType::Monster:
    case DotType::MultiDot:
        AddOnce(f.lists[9], Cell(n));
        noted_ |= 1u << 9;
        break;
    case DotType::Generator:
        AddOnce(f.lists[10], Cell(n));
        noted_ |= 1u << 10;
        break;
    case DotType::Lock:
        AddOnce(f.lists[8], Cell(n));
        noted_ |= 1u << 8;
        break;
    default: break;
    }
}

void SmartDropSearch::Retrace(int startPad) {
    const int step[4] = {-ph_, ph_, -1, 1};
    std::uint32_t* const mark = mark_.data();
    const std::uint32_t* const knownStamp = knownStamp_.data();
    const int* const knownId = knownId_.data();
    int* const out = group_.data();
    Frame* const stack = frames_.data();
    const std::uint32_t stamp = stamp_, rotation = rotationStamp_;
    const int id = knownId[static_cast<std::size_t>(startPad)];
    auto enter = [&](int cell) {
        unsigned wanted = 0;
        for (unsigned d = 0; d < 4; ++d) {
            const auto ni = static_cast<std::size_t>(cell + step[d]);
            wanted |= static_cast<unsigned>(knownStamp[ni] == rotation && knownId[ni] == id && mark[ni] != stamp) << d;
        }
        return static_cast<std::uint8_t>(wanted);
    };
    int size = 0, top = 0;
    stack[top++] = {startPad, enter(startPad), 0};
    while (top > 0) {
        Frame& fr = stack[top - 1];
        if (fr.wanted == 0) {
            --top;
            continue;
        }
        const int d = __builtin_ctz(fr.wanted);
        fr.wanted = static_cast<std::uint8_t>(fr.wanted & (fr.wanted - 1));
        const int n = fr.cell + step[d];
        const auto ni = static_cast<std::size_t>(n);
        if (mark[ni] == stamp) continue;
        Touch(n);
        mark[ni] = stamp;
        out[size++] = n;
        const std::uint8_t wanted = enter(n);
        stack[top++] = {n, wanted, 0};
    }
    groupSize_ = size;
}

void SmartDropSearch::RememberGroup(int startPad, bool accepted, int goalCount) {
    if (groupSize_ < 2 || mark_[static_cast<std::size_t>(startPad)] != stamp_) return;
    const int* const group = group_.data();
    for (int g = 0; g < groupSize_; ++g) {
        if (!(flags_[static_cast<std::size_t>(group[g])] & kSpreads)) return;
    }
    const int id = static_cast<int>(known_.size());
    known_.push_back({accepted, goalCount});
    for (int g = 0; g < groupSize_; ++g) {
        knownStamp_[static_cast<std::size_t>(group[g])] = rotationStamp_;
        knownId_[static_cast<std::size_t>(group[g])] = id;
    }
}

void SmartDropSearch::CopyGroup(Finding& f) const {
    // The finding's buffers keep their capacity from one candidate to the
    // next, so filling them costs no allocation and no zeroing.
    const auto size = static_cast<std::size_t>(groupSize_);
    f.group.clear();
    f.mapped.clear();
    if (f.group.capacity() < size) f.group.reserve(size);
    if (f.mapped.capacity() < size) f.mapped.reserve(size);
    const int* const group = group_.data();
    const int* const origin = origin_.data();
    const Vector2Int* const cellAt = cellAt_.data();
    for (std::size_t i = 0; i < size; ++i) {
        const auto g = static_cast<std::size_t>(group[i]);
        f.group.push_back(cellAt[g]);
        f.mapped.push_back(cellAt[static_cast<std::size_t>(origin[g])]);
    }
}

void SmartDropSearch::Search(Finding& f, int startPad) {
    groupSize_ = 0;
    noted_ = 0;
    if (!(flags_[static_cast<std::size_t>(startPad)] & kStarts)) {
        CopyGroup(f);
        return;
    }
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
    }
    colourSought_ = static_cast<std::uint8_t>(f.color);
    Visit(f, startPad);
    CopyGroup(f);
}

void SmartDropSearch::MarkReach(int placeholderPad, std::uint8_t c) {
    if (reach_.size() != colour_.size()) {
        reach_.assign(colour_.size(), 0);
        reachStamp_ = 0;
    }
    if (++reachStamp_ == 0) {
        std::fill(reach_.begin(), reach_.end(), 0);
        reachStamp_ = 1;
    }
    stack_.clear();
    stack_.push_back(placeholderPad);
    reach_[static_cast<std::size_t>(placeholderPad)] = reachStamp_;
    while (!stack_.empty()) {
        const int at = stack_.back();
        stack_.pop_back();
        const int around[4] = {at - ph_, at + ph_, at - 1, at + 1};
        for (const int n : around) {
            const auto ni = static_cast<std::size_t>(n);
            if (board_[ni] < 0 || reach_[ni] == reachStamp_ || !Joins(n, c)) continue;
            reach_[ni] = reachStamp_;
            stack_.push_back(n);
        }
    }
}

void SmartDropSearch::PrepareRun(Direction d) {
    const int n = static_cast<int>(run_->positions.size());
    const auto size = static_cast<std::size_t>(n);
    joinedAt_.resize(size);
    pieceAt_.resize(size);
    runPad_.resize(size);
    runKind_.resize(size);
    sideA_.resize(size);
    sideB_.resize(size);
    joinsPrev_.resize(size);
    joinsNext_.resize(size);
    const int along = d == Direction::Vertical ? 1 : ph_;
    const int across = d == Direction::Vertical ? ph_ : 1;
    for (std::size_t j = 0; j < size; ++j) {
        const int pi = Pad(run_->positions[j]);
        runPad_[j] = pi;
        runKind_[j] = own_[static_cast<std::size_t>(pi)];
        sideA_[j] = pi - across;
        sideB_[j] = pi + across;
    }
    pieces_.resize(size);
    for (std::size_t j = 0; j < size; ++j) {
        const auto colour = static_cast<std::uint8_t>(run_->colors[j]);
        const auto kind = static_cast<std::uint8_t>(runKind_[j]);
        pieces_[j] = {colour, kRulesJoin_[kind] ? colour : kNoJoin, Flags(kind)};
    }
    beforeRun_ = runPad_.front() - along;
    afterRun_ = runPad_.back() + along;
    // A piece's neighbours along the run are the same pieces in every
    // rotation, except where the run's ends part them.
    for (int i = 0; i < n; ++i) {
        const int prev = i == 0 ? n - 1 : i - 1;
        const int next = i == n - 1 ? 0 : i + 1;
        const DotType c = run_->colors[static_cast<std::size_t>(i)];
        auto joins = [&](int at) {
            return run_->colors[static_cast<std::size_t>(at)] == c && kRulesJoin_[runKind_[static_cast<std::size_t>(at)]];
        };
        joinsPrev_[static_cast<std::size_t>(i)] = joins(prev) ? 1 : 0;
        joinsNext_[static_cast<std::size_t>(i)] = joins(next) ? 1 : 0;
    }
}

void SmartDropSearch::TouchRunAndSides() {
    for (const int pi : runPad_) Touch(pi);
    for (const int pi : sideA_) Touch(pi);
    for (const int pi : sideB_) Touch(pi);
    Touch(beforeRun_);
    Touch(afterRun_);
}

void SmartDropSearch::NextRotation() {
    if (knownStamp_.size() != colour_.size()) {
        knownStamp_.assign(colour_.size(), 0);
        knownId_.assign(colour_.size(), -1);
        rotationStamp_ = 0;
    }
    if (++rotationStamp_ == 0) {
        std::fill(knownStamp_.begin(), knownStamp_.end(), 0);
        rotationStamp_ = 1;
    }
    known_.clear();
}

void SmartDropSearch::ExamineRunForPotentials(int run, Direction d) {
    RunMemory& memory = (d == Direction::Vertical ? columnMemory_ : rowMemory_)[static_cast<std::size_t>(run)];
    if (memory.valid) {
        ++replayedRuns;
        for (int i = 0; i < memory.count; ++i) Replay(memory.findings[static_cast<std::size_t>(i)]);
        return;
    }
    ++searchedRuns;
    run_ = &Runs(d)[static_cast<std::size_t>(run)];
    const int n = static_cast<int>(run_->positions.size());
    PrepareRun(d);
    // Only a refill reruns the search within one snapshot; a potential check
    // has nothing to remember.
    const bool remember = snap_->isSmart;
    if (remember) {
        std::fill(memory.read.begin(), memory.read.end(), 0);
        track_ = &memory.read;
    }
    memory.count = 0;
    // Only the run's plain dots can start a group; they are visited rotation
    // by rotation in the order of the cell they land on.
    sources_.clear();
    for (int i = 0; i < n; ++i) {
        if (Ostrel::Enums::ToInt(run_->colors[static_cast<std::size_t>(i)]) <= 5) sources_.push_back(i);
    }
    // Every start cell's neighbours are read below, or stand for cells that are.
    if (sources_.empty()) {
        for (const int pi : runPad_) Touch(pi);
    } else {
        TouchRunAndSides();
    }
    // On a run of up to 64 cells the start cells with a joining neighbour
    // are found for a whole rotation at once: a piece that joins a neighbour
    // along the run has one wherever it lands inside the run; any other has
    // one where a cell beside the run joins its colour. Only the run's two
    // end cells need their neighbours counted.
    const bool masked = n <= 64;
    const std::uint64_t full = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    const std::uint64_t ends = (std::uint64_t{1} << (n - 1)) | 1u;
    std::uint64_t sideJoins[6] = {}, alone[6] = {}, alongRun = 0, sourceBits = 0;
    if (masked) {
        for (int j = 0; j < n; ++j) {
            const std::uint64_t bit = std::uint64_t{1} << j;
            const std::uint8_t a = join_[static_cast<std::size_t>(sideA_[static_cast<std::size_t>(j)])];
            const std::uint8_t b = join_[static_cast<std::size_t>(sideB_[static_cast<std::size_t>(j)])];
            if (a < 6) sideJoins[a] |= bit;
            if (b < 6) sideJoins[b] |= bit;
        }
        for (const int i : sources_) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            sourceBits |= bit;
            const auto piece = static_cast<std::size_t>(i);
            if (joinsPrev_[piece] || joinsNext_[piece]) {
                alongRun |= bit;
            } else {
                alone[Ostrel::Enums::ToInt(run_->colors[piece])] |= bit;
            }
        }
    }
    auto rotl = [&](std::uint64_t bits, int k) {
        return k == 0 ? bits : ((bits << k) | (bits >> (n - k))) & full;
    };
    for (int k = 0; k < n && !sources_.empty(); ++k) {
        bool rotated = false;
        NextRotation();
        // Start cells in the order of the cell they land on. One with no
        // neighbour joining its colour is never in a group (nor in a known
        // one), so those are sifted out first, without a branch on each.
        std::uint64_t candidates = 0;
        if (masked) {
            candidates = rotl(alongRun, k);
            for (int c = 0; c < 6; ++c) {
                if (alone[c]) candidates |= rotl(alone[c], k) & sideJoins[c];
            }
            candidates &= ~ends;
            for (const int j : {0, n - 1}) {
                const int i = j >= k ? j - k : j - k + n;
                if (!(sourceBits >> i & 1)) continue;
                const auto c = static_cast<std::uint8_t>(run_->colors[static_cast<std::size_t>(i)]);
                if (JoinedNeighbours(i, j, n, c) != 0) candidates |= std::uint64_t{1} << j;
            }
        } else {
            std::fill(joinedAt_.begin(), joinedAt_.end(), 0);
            for (const int i : sources_) {
                const int j = i >= n - k ? i + k - n : i + k;
                const auto c = static_cast<std::uint8_t>(run_->colors[static_cast<std::size_t>(i)]);
                const int joined = JoinedNeighbours(i, j, n, c);
                joinedAt_[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(joined);
                pieceAt_[static_cast<std::size_t>(j)] = i;
            }
        }
        int scan = -1;
        for (;;) {
            int j;
            if (masked) {
                if (candidates == 0) break;
                j = __builtin_ctzll(candidates);
                candidates &= candidates - 1;
            } else {
                while (++scan < n && joinedAt_[static_cast<std::size_t>(scan)] == 0) {}
                if (scan >= n) break;
                j = scan;
            }
            {
                const int i = masked ? (j >= k ? j - k : j - k + n) : pieceAt_[static_cast<std::size_t>(j)];
                const int pj = runPad_[static_cast<std::size_t>(j)];
                const auto c = static_cast<std::uint8_t>(run_->colors[static_cast<std::size_t>(i)]);
                const bool known = knownStamp_[static_cast<std::size_t>(pj)] == rotationStamp_;
                if (known && !known_[static_cast<std::size_t>(knownId_[static_cast<std::size_t>(pj)])].accepted) continue;
                // A start cell joins its own group only through a neighbour.
                if (!known) {
                    const int joined = masked ? JoinedNeighbours(i, j, n, c) : joinedAt_[static_cast<std::size_t>(j)];
                    if (!rotated) {
                        Rotate(k);
                        rotated = true;
                    }
                    if (joined == 1 && !CouldGatherThree(pj, c)) continue;
                } else if (!rotated) {
                    Rotate(k);
                    rotated = true;
                }
                if (memory.count == static_cast<int>(memory.findings.size())) memory.findings.emplace_back();
                Finding& f = memory.findings[static_cast<std::size_t>(memory.count)];
                f.Clear();
                f.start = run_->positions[static_cast<std::size_t>(j)];
                f.color = static_cast<DotType>(c);
                f.direction = d;
                f.run = run;
                f.rotation = k;
                if (known) {
                    // Same cells as before, in this start's order.
                    if (++stamp_ == 0) {
                        std::fill(mark_.begin(), mark_.end(), 0);
                        stamp_ = 1;
                    }
                    Retrace(pj);
                    CopyGroup(f);
                    ++memory.count;
                    Repeat(f, known_[static_cast<std::size_t>(knownId_[static_cast<std::size_t>(pj)])].goalCount);
                    continue;
                }
                Search(f, pj);
                if (!AcceptsGroup(f)) {
                    RememberGroup(pj, false, 0);
                    continue;
                }
                ++memory.count;
                Accept(f);
                RememberGroup(pj, true, f.goalCount);
            }
        }
    }
    track_ = nullptr;
    RestoreRun();
    memory.valid = remember;
}

void SmartDropSearch::ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p,
                                        const std::vector<Vector2Int>& /*same*/,
                                        const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                                        ColorCard& card) {
    run_ = &Runs(d)[static_cast<std::size_t>(run)];
    const int n = static_cast<int>(run_->positions.size());
    // The candidate at the placeholder, unless the run itself moves it.
    const int pp = Pad(p);
    Put(pp, static_cast<std::uint8_t>(c), kind_[static_cast<std::size_t>(pp)], origin_[static_cast<std::size_t>(pp)]);
    if (reachFor_ != sameStamp || reach_.size() != colour_.size()) {
        MarkReach(pp, static_cast<std::uint8_t>(c));
        reachFor_ = sameStamp;
    }
    // Any path from a run cell to the new dot leaves the run for the last
    // time into a neighbour of the run that links to the new dot unslid.
    bool reachable = false;
    for (const Vector2Int at : run_->positions) {
        const int pi = Pad(at);
        const int around[5] = {pi, pi - ph_, pi + ph_, pi - 1, pi + 1};
        for (const int n : around) {
            if (reach_[static_cast<std::size_t>(n)] == reachStamp_) {
                reachable = true;
                break;
            }
        }
        if (reachable) break;
    }
    if (!reachable) {
        Restore(pp);
        return;
    }
    PrepareRun(d);
    // When the new dot stands outside the run, a group holding it leaves the
    // run for the last time from a member beside a cell that links to the
    // new dot unslid: a rotation that puts no piece of the colour on such a
    // cell gives the card nothing.
    const bool newDotInRun = (d == Direction::Vertical ? colRun_ : rowRun_)[static_cast<std::size_t>(Idx(p))] == run;
    exits_.clear();
    if (!newDotInRun) {
        auto links = [&](int pi) { return reach_[static_cast<std::size_t>(pi)] == reachStamp_; };
        for (int j = 0; j < n; ++j) {
            if (links(sideA_[static_cast<std::size_t>(j)]) || links(sideB_[static_cast<std::size_t>(j)]) ||
                (j == 0 && links(beforeRun_)) || (j == n - 1 && links(afterRun_))) {
                exits_.push_back(j);
            }
        }
    }
    const int h = snap_->height;
    auto inSame = [&](int x, int y) {
        return OnGrid(x, y) && sameMark[static_cast<std::size_t>(x * h + y)] == sameStamp;
    };
    const auto sought = static_cast<std::uint8_t>(c);
    sources_.clear();
    for (int i = 0; i < n; ++i) {
        if (run_->colors[static_cast<std::size_t>(i)] == c) sources_.push_back(i);
    }
    for (int k = 0; k < n && !sources_.empty(); ++k) {
        if (!newDotInRun) {
            bool leaves = false;
            for (const int j : exits_) {
                const int from = j >= k ? j - k : j - k + n;
                if (pieces_[static_cast<std::size_t>(from)].join == sought) {
                    leaves = true;
                    break;
                }
            }
            if (!leaves) continue;
        }
        bool rotated = false;
        for (int pass = 0; pass < 2; ++pass) {
            for (const int i : sources_) {
                if ((pass == 0) != (i >= n - k)) continue;
                const int j = pass == 0 ? i + k - n : i + k;
                const int pj = runPad_[static_cast<std::size_t>(j)];
                const Vector2Int at = run_->positions[static_cast<std::size_t>(j)];
                const bool across = d == Direction::Vertical ? inSame(at.x + 1, at.y) || inSame(at.x - 1, at.y)
                                                             : inSame(at.x, at.y + 1) || inSame(at.x, at.y - 1);
                if (!across) continue;
                const int joined = JoinedNeighbours(i, j, n, sought);
                if (joined == 0) continue;
                if (!rotated) {
                    Rotate(k);
                    rotated = true;
                }
                if (joined == 1 && !CouldGatherThree(pj, sought)) continue;
                Finding& f = scratch_;
                f.Clear();
                f.start = at;
                f.color = c;
                f.direction = d;
                f.run = run;
                f.rotation = k;
                Search(f, pj);
                AddCardFinding(f, p, k == 0, card);
            }
        }
    }
    RestoreRun();
    Restore(pp);
}
