#include "pieces/SmartDropSearch.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Platform::Vector2Int;

namespace {

constexpr auto kBlank = static_cast<std::uint8_t>(DotType::Blank);
constexpr int kPlainColours = 6; // DotType 0 .. 5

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
    const std::size_t words = Words();
    // The reach marks of the last snapshot's cards belong to its board.
    reachFor_ = 0;
    columnArea_.assign(columnTraverses.size(), {});
    rowArea_.assign(rowTraverses.size(), {});
    columnMemory_.resize(columnTraverses.size());
    rowMemory_.resize(rowTraverses.size());
    for (auto* memory : {&columnMemory_, &rowMemory_}) {
        for (RunMemory& m : *memory) {
            m.valid = false;
            m.cells.assign(words, 0);
            m.read.assign(kPlainColours * words, 0);
        }
    }
}

void SmartDropSearch::CellPlaced(Vector2Int cell) {
    const int pi = Pad(cell);
    Restore(pi);
    const auto at = static_cast<std::size_t>(pi);
    const std::uint64_t bit = std::uint64_t{1} << (at & 63);
    const std::size_t words = Words();
    const int placed = Ostrel::Enums::ToInt(snap_->type[static_cast<std::size_t>(Idx(cell))]);
    // A search read the cell when it read the cell or one beside it.
    const std::size_t around[5] = {at, at - 1, at + 1, at - static_cast<std::size_t>(ph_),
                                   at + static_cast<std::size_t>(ph_)};
    auto centred = [&](const std::uint64_t* centres) {
        for (const std::size_t a : around) {
            if ((centres[a >> 6] >> (a & 63)) & 1) return true;
        }
        return false;
    };
    for (auto* memory : {&columnMemory_, &rowMemory_}) {
        for (RunMemory& m : *memory) {
            if (!m.valid) continue;
            bool read = (m.cells[at >> 6] & bit) != 0;
            for (int c = 0; c < kPlainColours && !read; ++c) {
                if (placed < 0 || placed >= kPlainColours || placed == c) {
                    read = centred(m.read.data() + static_cast<std::size_t>(c) * words);
                }
            }
            if (read) m.valid = false;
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
    const auto from = static_cast<std::size_t>(n - k);
    const auto count = static_cast<std::size_t>(n);
    const int* const origin = twiceOrigin_.data() + from;
    if (runStride_ == 1) {
        const auto first = static_cast<std::size_t>(runPad_.front());
        std::copy_n(twiceColour_.data() + from, count, colour_.data() + first);
        std::copy_n(twiceJoin_.data() + from, count, join_.data() + first);
        std::copy_n(twiceFlags_.data() + from, count, flags_.data() + first);
        std::copy_n(origin, count, origin_.data() + first);
    } else {
        const std::uint8_t* const colour = twiceColour_.data() + from;
        const std::uint8_t* const join = twiceJoin_.data() + from;
        const std::uint8_t* const flags = twiceFlags_.data() + from;
        const int* const pad = runPad_.data();
        for (std::size_t j = 0; j < count; ++j) {
            const auto pj = static_cast<std::size_t>(pad[j]);
            colour_[pj] = colour[j];
            join_[pj] = join[j];
            flags_[pj] = flags[j];
            origin_[pj] = origin[j];
        }
    }
}

void SmartDropSearch::RestoreRun() {
    for (const int pi : runPad_) Restore(pi);
}

SmartDropSearch::Sifted SmartDropSearch::Sift(int pi, std::uint8_t c) {
    return track_ ? SiftCells<true>(pi, c) : SiftCells<false>(pi, c);
}

// The group search's first steps, case by case. A group that joins across
// the start is the start and its joining neighbours, plus whatever a spreading
// neighbour reaches; the grid has no triangles, so two neighbours of the start
// never touch and a neighbour's neighbour never touches the start. Anything
// this does not settle goes to the full search, which has the last word.
template <bool Track>
[[gnu::always_inline]] inline SmartDropSearch::Sifted SmartDropSearch::SiftCells(int start, std::uint8_t c) {
    const std::uint8_t* const join = join_.data();
    const std::uint8_t* const flags = flags_.data();
    const int ph = ph_;
    auto spreads = [&](int pi) { return (flags[static_cast<std::size_t>(pi)] & kSpreads) != 0; };
    // The cells beside `at` that join, one bit per direction (down, up,
    // left, right in padded steps -ph, +ph, -1, +1; d ^ 1 is the opposite).
    auto joining = [&](int at) {
        if constexpr (Track) {
            Touch(at);
        }
        return static_cast<unsigned>(join[static_cast<std::size_t>(at - ph)] == c) |
               static_cast<unsigned>(join[static_cast<std::size_t>(at + ph)] == c) << 1 |
               static_cast<unsigned>(join[static_cast<std::size_t>(at - 1)] == c) << 2 |
               static_cast<unsigned>(join[static_cast<std::size_t>(at + 1)] == c) << 3;
    };
    auto next = [&](int at, int d) { return at + (d < 2 ? (d == 0 ? -ph : ph) : (d == 2 ? -1 : 1)); };
    // Members beside `at` other than the one it was reached from (direction `back`).
    auto onward = [&](int at, int back) { return joining(at) & ~(1u << back); };
    static constexpr std::uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    siftPair_ = false;
    const unsigned around = joining(start);
    const int count = kBits[around];
    if (count == 0 || count > 2) return count == 0 ? Sifted::NoGroup : Sifted::Search;
    const int da = __builtin_ctz(around);
    const int a = next(start, da);
    if (count == 2) {
        const int db = 31 - __builtin_clz(around);
        const int b = next(start, db);
        // The start is a member only when a neighbour spreads to it.
        const bool sa = spreads(a), sb = spreads(b);
        if (!sa && !sb) return Sifted::NoGroup;
        if ((sa && onward(a, da ^ 1) != 0) || (sb && onward(b, db ^ 1) != 0)) return Sifted::Search;
        siftMembers_[0] = a;
        siftMembers_[1] = start;
        siftMembers_[2] = b;
        return (da ^ 1) == db ? Sifted::Search : Sifted::Bent;
    }
    if (!spreads(a)) return Sifted::NoGroup;
    const unsigned further = onward(a, da ^ 1);
    if (further == 0) {
        siftMembers_[0] = start;
        siftMembers_[1] = a;
        siftPair_ = true;
        return Sifted::NoGroup;
    }
    if (kBits[further] > 1) return Sifted::Search;
    const int dbn = __builtin_ctz(further);
    const int b = next(a, dbn);
    if (spreads(b) && onward(b, dbn ^ 1) != 0) return Sifted::Search;
    siftMembers_[0] = start;
    siftMembers_[1] = a;
    siftMembers_[2] = b;
    return dbn == da ? Sifted::Search : Sifted::Bent;
}

void SmartDropSearch::MarkKnown(const int* cells, int count, KnownGroup group) {
    const std::uint32_t tag = rotationBase_ + static_cast<std::uint32_t>(known_.size());
    known_.push_back(group);
    nextTag_ = tag + 1;
    std::uint32_t* const known = knownTag_.data();
    for (int g = 0; g < count; ++g) known[static_cast<std::size_t>(cells[g])] = tag;
}

void SmartDropSearch::RememberBent() {
    const int* const members = siftMembers_;
    for (int g = 0; g < 3; ++g) {
        if (!(flags_[static_cast<std::size_t>(members[g])] & kSpreads)) return;
    }
    MarkKnown(members, 3, {false, 0, 3});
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
    std::uint64_t* const read = Track ? track_ : nullptr;
    int* const out = group_.data();
    Frame* const stack = frames_.data();
    const std::uint32_t stamp = stamp_;
    const std::uint8_t sought = colourSought_;
    auto enter = [&](int cell) {
        unsigned wanted = 0;
        for (unsigned d = 0; d < 4; ++d) {
            const auto ni = static_cast<std::size_t>(cell + step[d]);
            const std::uint8_t v = colour[ni];
            const bool look = v == sought ? (join[ni] == sought || listed[ni] != 0) : (v > 5 && v != kBlank);
            wanted |= static_cast<unsigned>(look && mark[ni] != stamp) << d;
        }
        return static_cast<std::uint8_t>(wanted);
    };
    // The cells whose neighbours are read: the start and the members.
    auto centre = [&](std::size_t at) {
        if constexpr (Track) read[at >> 6] |= std::uint64_t{1} << (at & 63);
    };
    centre(static_cast<std::size_t>(startPad));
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
                centre(ni);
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

void SmartDropSearch::Retrace(Finding& f, int startPad) {
    const int step[4] = {-ph_, ph_, -1, 1};
    std::uint32_t* const mark = mark_.data();
    const std::uint32_t* const knownTag = knownTag_.data();
    const int* const origin = origin_.data();
    const Vector2Int* const cellAt = cellAt_.data();
    Frame* const stack = frames_.data();
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
    }
    const std::uint32_t stamp = stamp_;
    const std::uint32_t tag = knownTag[static_cast<std::size_t>(startPad)];
    const auto size = static_cast<std::size_t>(KnownAt(startPad).size);
    f.group.resize(size);
    f.mapped.resize(size);
    Vector2Int* const outGroup = f.group.data();
    Vector2Int* const outMapped = f.mapped.data();
    auto enter = [&](int cell) {
        unsigned wanted = 0;
        for (unsigned d = 0; d < 4; ++d) {
            const auto ni = static_cast<std::size_t>(cell + step[d]);
            wanted |= static_cast<unsigned>(knownTag[ni] == tag && mark[ni] != stamp) << d;
        }
        return static_cast<std::uint8_t>(wanted);
    };
    std::size_t found = 0;
    int top = 0;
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
        mark[ni] = stamp;
        outGroup[found] = cellAt[ni];
        outMapped[found] = cellAt[static_cast<std::size_t>(origin[ni])];
        ++found;
        const std::uint8_t wanted = enter(n);
        stack[top++] = {n, wanted, 0};
    }
}

void SmartDropSearch::RememberGroup(int startPad, bool accepted, int goalCount) {
    if (groupSize_ < 2 || mark_[static_cast<std::size_t>(startPad)] != stamp_) return;
    const int* const group = group_.data();
    for (int g = 0; g < groupSize_; ++g) {
        if (!(flags_[static_cast<std::size_t>(group[g])] & kSpreads)) return;
    }
    MarkKnown(group, groupSize_, {accepted, goalCount, groupSize_});
}

void SmartDropSearch::CopyGroup(Finding& f) const {
    // The finding's buffers keep their capacity from one candidate to the
    // next, so filling them costs no allocation.
    const auto size = static_cast<std::size_t>(groupSize_);
    f.group.resize(size);
    f.mapped.resize(size);
    Vector2Int* const outGroup = f.group.data();
    Vector2Int* const outMapped = f.mapped.data();
    const int* const group = group_.data();
    const int* const origin = origin_.data();
    const Vector2Int* const cellAt = cellAt_.data();
    for (std::size_t i = 0; i < size; ++i) {
        const auto g = static_cast<std::size_t>(group[i]);
        outGroup[i] = cellAt[g];
        outMapped[i] = cellAt[static_cast<std::size_t>(origin[g])];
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

const std::vector<std::uint64_t>& SmartDropSearch::RunArea(int run, Direction d) {
    auto& areas = d == Direction::Vertical ? columnArea_ : rowArea_;
    std::vector<std::uint64_t>& area = areas[static_cast<std::size_t>(run)];
    if (area.empty()) {
        std::vector<std::uint64_t> cells(Words(), 0);
        for (const Vector2Int at : Runs(d)[static_cast<std::size_t>(run)].positions) {
            const auto pi = static_cast<std::size_t>(Pad(at));
            cells[pi >> 6] |= std::uint64_t{1} << (pi & 63);
        }
        area.assign(cells.size(), 0);
        Spread(cells.data(), area.data());
    }
    return area;
}

void SmartDropSearch::MarkReach(int placeholderPad, std::uint8_t c) {
    reachBits_.assign(Words(), 0);
    std::uint64_t* const reached = reachBits_.data();
    auto mark = [&](int pi) {
        const auto at = static_cast<std::size_t>(pi);
        reached[at >> 6] |= std::uint64_t{1} << (at & 63);
    };
    stack_.clear();
    stack_.push_back(placeholderPad);
    mark(placeholderPad);
    while (!stack_.empty()) {
        const int at = stack_.back();
        stack_.pop_back();
        const int around[4] = {at - ph_, at + ph_, at - 1, at + 1};
        for (const int n : around) {
            if (board_[static_cast<std::size_t>(n)] < 0 || Reached(n) || !Joins(n, c)) continue;
            mark(n);
            stack_.push_back(n);
        }
    }
}

void SmartDropSearch::MarkLinked(int dotPad, std::uint8_t c) {
    if (linkMark_.size() != colour_.size()) {
        linkMark_.assign(colour_.size(), 0);
        linkStamp_ = 0;
    }
    if (++linkStamp_ == 0) {
        std::fill(linkMark_.begin(), linkMark_.end(), 0);
        linkStamp_ = 1;
    }
    if (!Joins(dotPad, c)) return; // a piece that joins no group is in none
    std::uint32_t* const mark = linkMark_.data();
    const std::uint8_t* const join = join_.data();
    const std::uint32_t stamp = linkStamp_;
    stack_.clear();
    stack_.push_back(dotPad);
    mark[static_cast<std::size_t>(dotPad)] = stamp;
    while (!stack_.empty()) {
        const int at = stack_.back();
        stack_.pop_back();
        const int around[4] = {at - ph_, at + ph_, at - 1, at + 1};
        for (const int n : around) {
            const auto ni = static_cast<std::size_t>(n);
            if (mark[ni] == stamp || join[ni] != c) continue;
            mark[ni] = stamp;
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
    twiceColour_.resize(2 * size);
    twiceJoin_.resize(2 * size);
    twiceFlags_.resize(2 * size);
    twiceOrigin_.resize(2 * size);
    for (std::size_t j = 0; j < size; ++j) {
        const auto colour = static_cast<std::uint8_t>(run_->colors[j]);
        const auto kind = static_cast<std::uint8_t>(runKind_[j]);
        const std::uint8_t join = kRulesJoin_[kind] ? colour : kNoJoin, flags = Flags(kind);
        for (const std::size_t at : {j, j + size}) {
            twiceColour_[at] = colour;
            twiceJoin_[at] = join;
            twiceFlags_[at] = flags;
            twiceOrigin_[at] = runPad_[j];
        }
    }
    runStride_ = n > 1 ? runPad_[1] - runPad_[0] : 1;
    for (std::size_t j = 1; j < size && runStride_ != 0; ++j) {
        if (runPad_[j] - runPad_[j - 1] != runStride_) runStride_ = 0;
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

void SmartDropSearch::Spread(const std::uint64_t* centres, std::uint64_t* read) const {
    const std::size_t words = Words();
    std::copy_n(centres, words, read);
    const std::uint64_t* const in = centres;
    std::uint64_t* const out = read;
    // Neighbours are one cell or one padded column away: the bits moved
    // up and down by that many places.
    auto bitAt = [&](std::ptrdiff_t word) { return word >= 0 && static_cast<std::size_t>(word) < words ? in[word] : 0; };
    for (const int step : {1, ph_}) {
        const auto whole = static_cast<std::ptrdiff_t>(step / 64);
        const auto part = static_cast<unsigned>(step % 64);
        for (std::size_t i = 0; i < words; ++i) {
            const auto w = static_cast<std::ptrdiff_t>(i);
            std::uint64_t up = bitAt(w - whole), down = bitAt(w + whole);
            if (part != 0) {
                up = up << part | bitAt(w - whole - 1) >> (64 - part);
                down = down >> part | bitAt(w + whole + 1) << (64 - part);
            }
            out[i] |= up | down;
        }
    }
}

void SmartDropSearch::NextRotation() {
    if (knownTag_.size() != colour_.size()) {
        knownTag_.assign(colour_.size(), 0);
        nextTag_ = 1;
    }
    // Tags run far ahead of any rotation's groups before they wrap.
    if (nextTag_ > 0xF0000000u) {
        std::fill(knownTag_.begin(), knownTag_.end(), 0);
        nextTag_ = 1;
    }
    rotationBase_ = nextTag_;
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
    // Only a refill reruns the search within one snapshot, and only what a
    // later rerun can take again is worth remembering.
    if (SimulatesAgain()) {
        SearchRun<true>(memory, run, d);
    } else {
        SearchRun<false>(memory, run, d);
    }
}

template <bool Track>
void SmartDropSearch::SearchRun(RunMemory& memory, int run, Direction d) {
    run_ = &Runs(d)[static_cast<std::size_t>(run)];
    const int n = static_cast<int>(run_->positions.size());
    PrepareRun(d);
    const int along = d == Direction::Vertical ? 1 : ph_;
    constexpr bool remember = Track;
    if (remember) {
        centres_.assign(memory.read.size(), 0);
        std::fill(memory.cells.begin(), memory.cells.end(), 0);
        tracking_ = true;
    }
    memory.count = 0;
    // Only the run's plain dots can start a group; they are visited rotation
    // by rotation in the order of the cell they land on.
    sources_.clear();
    for (int i = 0; i < n; ++i) {
        if (Ostrel::Enums::ToInt(run_->colors[static_cast<std::size_t>(i)]) <= 5) sources_.push_back(i);
    }
    // Any change on the run's own cells changes its search; the cells
    // beside them are read below, for the colours of its start pieces.
    if (remember) {
        for (const int pi : runPad_) {
            const auto at = static_cast<std::size_t>(pi);
            memory.cells[at >> 6] |= std::uint64_t{1} << (at & 63);
        }
        bool seen[kPlainColours] = {};
        for (const int i : sources_) {
            const int c = Ostrel::Enums::ToInt(run_->colors[static_cast<std::size_t>(i)]);
            if (c < 0 || seen[c]) continue;
            seen[c] = true;
            TrackColour(static_cast<std::uint8_t>(c));
            for (const int pi : runPad_) Touch(pi);
        }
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
    // Starts whose one joining neighbour joins nothing further make a pair
    // at most: a start inside the run whose only joining neighbour is a cell
    // beside it (per cell), and a piece whose only joining neighbour is the
    // piece after (or before) it, with nothing beside either cell.
    std::uint64_t sideDead[6] = {}, sideBent[6] = {}, nextDead[6] = {}, prevDead[6] = {};
    const std::uint64_t interiorNext = n >= 4 ? ((std::uint64_t{1} << (n - 2)) - 1) & ~std::uint64_t{1} : 0;
    const std::uint64_t interiorPrev = n >= 4 ? ((std::uint64_t{1} << (n - 1)) - 1) & ~std::uint64_t{3} : 0;
    if (masked) {
        const int across = d == Direction::Vertical ? ph_ : 1;
        const std::uint8_t* const join = join_.data();
        for (int j = 0; j < n; ++j) {
            const std::uint64_t bit = std::uint64_t{1} << j;
            const int sa = sideA_[static_cast<std::size_t>(j)], sb = sideB_[static_cast<std::size_t>(j)];
            const std::uint8_t a = join[static_cast<std::size_t>(sa)];
            const std::uint8_t b = join[static_cast<std::size_t>(sb)];
            if (a < 6) sideJoins[a] |= bit;
            if (b < 6) sideJoins[b] |= bit;
            // A lone joining side cell with nothing joining beyond it.
            // A lone joining side cell that reaches one more cell beside the
            // run, and that one nothing further: a bent three with a start
            // that has no joining neighbour on the run.
            auto lone = [&](int side, int out, std::uint8_t v) {
                TrackColour(v);
                Touch(side);
                auto joins = [&](int pi) { return join[static_cast<std::size_t>(pi)] == v; };
                auto spreads = [&](int pi) { return (flags_[static_cast<std::size_t>(pi)] & kSpreads) != 0; };
                if (!spreads(side)) {
                    sideDead[v] |= bit;
                    return;
                }
                const bool before = joins(side - along), after = joins(side + along);
                if (!before && !after && !joins(side + out)) {
                    sideDead[v] |= bit;
                } else if (before != after && !joins(side + out)) {
                    const int dir = before ? -along : along;
                    const int next = side + dir;
                    Touch(next);
                    if (!spreads(next) || (!joins(next + dir) && !joins(next + out))) sideBent[v] |= bit;
                }
            };
            if (a < 6 && b != a) lone(sa, -across, a);
            if (b < 6 && a != b) lone(sb, across, b);
        }
        for (const int i : sources_) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            sourceBits |= bit;
            const auto piece = static_cast<std::size_t>(i);
            const int c = Ostrel::Enums::ToInt(run_->colors[piece]);
            if (joinsPrev_[piece] || joinsNext_[piece]) {
                alongRun |= bit;
                const auto after = static_cast<std::size_t>(i == n - 1 ? 0 : i + 1);
                const auto before = static_cast<std::size_t>(i == 0 ? n - 1 : i - 1);
                if (joinsNext_[piece] && !joinsPrev_[piece] && !joinsNext_[after]) nextDead[c] |= bit;
                if (joinsPrev_[piece] && !joinsNext_[piece] && !joinsPrev_[before]) prevDead[c] |= bit;
            } else {
                alone[c] |= bit;
            }
        }
    }
    // A run of up to 32 cells keeps its masks twice over, so a rotation is one shift.
    const bool twice = n <= 32;
    auto doubled = [&](std::uint64_t& bits) {
        if (twice) bits |= bits << n;
    };
    auto rotl = [&](std::uint64_t bits, int k) {
        if (twice) return (bits >> (n - k)) & full;
        return k == 0 ? bits : ((bits << k) | (bits >> (n - k))) & full;
    };
    // The colours that have a piece alone or at the end of a pair, in colour order.
    int colours[6];
    int colourCount = 0;
    for (int c = 0; c < 6; ++c) {
        if (alone[c] | nextDead[c] | prevDead[c]) colours[colourCount++] = c;
        doubled(alone[c]);
        doubled(nextDead[c]);
        doubled(prevDead[c]);
    }
    doubled(alongRun);
    for (int k = 0; k < n && !sources_.empty(); ++k) {
        bool rotated = false;
        NextRotation();
        // Start cells in the order of the cell they land on. One with no
        // neighbour joining its colour is never in a group (nor in a known
        // one), so those are sifted out first, without a branch on each.
        std::uint64_t candidates = 0;
        if (masked) {
            candidates = rotl(alongRun, k);
            std::uint64_t dead = 0;
            for (int ci = 0; ci < colourCount; ++ci) {
                const int c = colours[ci];
                const std::uint64_t sides = sideJoins[c], lone = sideDead[c];
                if (alone[c]) {
                    const std::uint64_t at = rotl(alone[c], k);
                    candidates |= at & sides;
                    dead |= at & (lone | sideBent[c]);
                }
                // A pair along the run, or a bent three of it and a lone side
                // cell beside either of its cells.
                if (nextDead[c]) {
                    const std::uint64_t nextSides = sides >> 1, nextLone = lone >> 1;
                    dead |= rotl(nextDead[c], k) & interiorNext &
                            ((~sides & ~nextSides) | (lone & ~nextSides) | (~sides & nextLone));
                }
                if (prevDead[c]) {
                    const std::uint64_t prevSides = sides << 1, prevLone = lone << 1;
                    dead |= rotl(prevDead[c], k) & interiorPrev &
                            ((~sides & ~prevSides) | (lone & ~prevSides) | (~sides & prevLone));
                }
            }
            candidates &= ~ends & ~dead;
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
                const bool known = Known(pj);
                if (known && !KnownAt(pj).accepted) continue;
                TrackColour(c);
                if (!rotated) {
                    Rotate(k);
                    rotated = true;
                }
                // Inside a masked run every start that makes a pair or a bent
                // three of pieces that spread was sifted out above; what is
                // left is searched (the search refuses the rare rest itself).
                if (!known && (!masked || j == 0 || j == n - 1)) {
                    const Sifted sifted = SiftCells<Track>(pj, c);
                    if (sifted == Sifted::NoGroup) {
                        // The pair's other cell, met next along the run, is refused without a look.
                        if (siftPair_ && siftMembers_[1] - pj == along) MarkKnown(siftMembers_, 2, {false, 0, 2});
                        continue;
                    }
                    if (sifted == Sifted::Bent) {
                        RememberBent();
                        continue;
                    }
                }
                const auto slot = static_cast<std::size_t>(memory.count);
                if (slot == memory.findings.size()) {
                    memory.findings.emplace_back();
                    memory.written.push_back(0);
                }
                Finding& f = memory.findings[slot];
                // The group's cells are overwritten; of the lists, only those last written are cleared.
                for (unsigned lists = memory.written[slot]; lists != 0; lists &= lists - 1) {
                    f.lists[static_cast<std::size_t>(__builtin_ctz(lists))].clear();
                }
                if (memory.written[slot] & 1u) f.specialKinds.clear();
                memory.written[slot] = 0;
                f.start = run_->positions[static_cast<std::size_t>(j)];
                f.color = static_cast<DotType>(c);
                f.direction = d;
                f.run = run;
                f.rotation = k;
                if (known) {
                    // Same cells as before, in this start's order.
                    Retrace(f, pj);
                    ++memory.count;
                    Repeat(f, KnownAt(pj).goalCount);
                    continue;
                }
                Search(f, pj);
                // The toys' and letters' lists are written when the slide is accepted.
                memory.written[slot] = noted_ | 1u << 3 | 1u << 7;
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
    if (remember) memory.read.swap(centres_);
    track_ = nullptr;
    tracking_ = false;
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
    if (reachFor_ != sameStamp) {
        MarkReach(pp, static_cast<std::uint8_t>(c));
        reachFor_ = sameStamp;
    }
    // Any path from a run cell to the new dot leaves the run for the last
    // time into a neighbour of the run that links to the new dot unslid.
    bool reachable = false;
    const std::vector<std::uint64_t>& area = RunArea(run, d);
    for (std::size_t w = 0; w < area.size() && !reachable; ++w) reachable = (area[w] & reachBits_[w]) != 0;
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
        auto links = [&](int pi) { return Reached(pi); };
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
    // The run index of the new dot's piece, when the run moves it.
    int dotIndex = -1;
    if (newDotInRun) {
        for (int i = 0; i < n && dotIndex < 0; ++i) {
            if (runPad_[static_cast<std::size_t>(i)] == pp) dotIndex = i;
        }
    }
    // Which run cells have a cell of the colour (or the new dot) across the
    // run beside them: those cells stay put under every rotation.
    acrossAt_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const Vector2Int at = run_->positions[static_cast<std::size_t>(j)];
        acrossAt_[static_cast<std::size_t>(j)] = d == Direction::Vertical
                                                     ? inSame(at.x + 1, at.y) || inSame(at.x - 1, at.y)
                                                     : inSame(at.x, at.y + 1) || inSame(at.x, at.y - 1);
    }
    // On a run of up to 64 cells: the start pieces, the pieces that join the
    // colour, the cells with a link across and the exits, one bit each, so a
    // rotation that offers no start is passed over at once.
    const bool masked = n <= 64;
    const std::uint64_t full = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    auto rotl = [&](std::uint64_t bits, int k) {
        return k == 0 ? bits : ((bits << k) | (bits >> (n - k))) & full;
    };
    std::uint64_t sourceBits = 0, joinBits = 0, acrossBits = 0, exitBits = 0;
    if (masked) {
        for (const int i : sources_) sourceBits |= std::uint64_t{1} << i;
        for (int i = 0; i < n; ++i) {
            if (twiceJoin_[static_cast<std::size_t>(i)] == sought) joinBits |= std::uint64_t{1} << i;
            if (acrossAt_[static_cast<std::size_t>(i)]) acrossBits |= std::uint64_t{1} << i;
        }
        for (const int j : exits_) exitBits |= std::uint64_t{1} << j;
    }
    for (int k = 0; k < n && !sources_.empty(); ++k) {
        std::uint64_t starts = 0;
        if (masked) {
            if (!newDotInRun && (rotl(joinBits, k) & exitBits) == 0) continue;
            starts = rotl(sourceBits, k) & acrossBits;
            if (starts == 0) continue;
        } else if (!newDotInRun) {
            bool leaves = false;
            for (const int j : exits_) {
                const int from = j >= k ? j - k : j - k + n;
                if (twiceJoin_[static_cast<std::size_t>(from)] == sought) {
                    leaves = true;
                    break;
                }
            }
            if (!leaves) continue;
        }
        bool rotated = false;
        // In the order of the cell they land on: first the pieces that wrap
        // round to the run's start, then the others.
        const auto count = sources_.size();
        const auto wrapFrom = masked ? 0
                                     : static_cast<std::size_t>(std::lower_bound(sources_.begin(), sources_.end(), n - k) -
                                                                sources_.begin());
        for (std::size_t step = 0;; ++step) {
            int j;
            if (masked) {
                if (starts == 0) break;
                j = __builtin_ctzll(starts);
                starts &= starts - 1;
            } else {
                if (step >= count) break;
                const std::size_t next = wrapFrom + step;
                const int from = sources_[next < count ? next : next - count];
                j = from >= n - k ? from + k - n : from + k;
                if (!acrossAt_[static_cast<std::size_t>(j)]) continue;
            }
            const int i = j >= k ? j - k : j - k + n;
            const int pj = runPad_[static_cast<std::size_t>(j)];
            const Vector2Int at = run_->positions[static_cast<std::size_t>(j)];
            const int joined = JoinedNeighbours(i, j, n, sought);
            if (joined == 0) continue;
            if (!rotated) {
                Rotate(k);
                rotated = true;
                const int dotAt = dotIndex < 0 ? pp : runPad_[static_cast<std::size_t>((dotIndex + k) % n)];
                MarkLinked(dotAt, sought);
            }
            if (!Linked(pj)) continue;
            if (Sift(pj, sought) != Sifted::Search) continue;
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
    RestoreRun();
    Restore(pp);
}
