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
    kind_.assign(padded, static_cast<std::uint8_t>(TileKind::Dot));
    own_.assign(padded, static_cast<std::uint8_t>(TileKind::Dot));
    origin_.assign(padded, -1);
    board_.assign(padded, -1);
    cellAt_.assign(padded, Vector2Int{-1, -1});
    for (int k = 0; k < 32; ++k) {
        kRulesJoin_[k] = kRules.joins[k];
        kRulesSpread_[k] = kRules.spreads[k];
    }
    mark_.assign(padded, 0);
    stamp_ = 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int pi = Pad(x, y);
            const auto i = static_cast<std::size_t>(x * h + y);
            colour_[static_cast<std::size_t>(pi)] = static_cast<std::uint8_t>(snap_->type[i]);
            kind_[static_cast<std::size_t>(pi)] = static_cast<std::uint8_t>(snap_->kinds[i]);
            own_[static_cast<std::size_t>(pi)] = static_cast<std::uint8_t>(snap_->kinds[i]);
            origin_[static_cast<std::size_t>(pi)] = pi;
            board_[static_cast<std::size_t>(pi)] = x * h + y;
            cellAt_[static_cast<std::size_t>(pi)] = {x, y};
        }
    }
    const std::size_t words = (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 63) / 64;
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
    colour_[static_cast<std::size_t>(pi)] = static_cast<std::uint8_t>(snap_->type[i]);
    kind_[static_cast<std::size_t>(pi)] = own_[static_cast<std::size_t>(pi)];
    origin_[static_cast<std::size_t>(pi)] = pi;
}

void SmartDropSearch::Rotate(int k) {
    const int n = static_cast<int>(runPad_.size());
    for (int j = 0; j < n; ++j) {
        int from = j - k;
        if (from < 0) from += n;
        const auto pj = static_cast<std::size_t>(runPad_[static_cast<std::size_t>(j)]);
        colour_[pj] = static_cast<std::uint8_t>(run_->colors[static_cast<std::size_t>(from)]);
        kind_[pj] = static_cast<std::uint8_t>(runKind_[static_cast<std::size_t>(from)]);
        origin_[pj] = runPad_[static_cast<std::size_t>(from)];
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
    if (joined < 0 || !kRulesSpread_[kind_[static_cast<std::size_t>(joined)]]) return false;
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

template <bool Track>
void SmartDropSearch::VisitCells(Finding& f, int pi) {
    const std::uint8_t* colour = colour_.data();
    const int* board = board_.data();
    std::uint32_t* mark = mark_.data();
    const std::uint32_t stamp = stamp_;
    const std::uint8_t sought = colourSought_;
    const int around[4] = {pi - ph_, pi + ph_, pi - 1, pi + 1};
    for (const int n : around) {
        const auto ni = static_cast<std::size_t>(n);
        if (mark[ni] == stamp || board[ni] < 0) continue; // already a member, or off the board
        if constexpr (Track) Touch(n);
        const std::uint8_t v = colour[ni];
        if (v == sought) {
            const std::uint8_t k = kind_[ni];
            if (kRulesJoin_[k]) {
                mark[ni] = stamp;
                group_.push_back(n);
                if (kRulesSpread_[k]) VisitCells<Track>(f, n);
            }
            const auto own = static_cast<TileKind>(own_[ni]);
            if (own == TileKind::ColorBox) AddOnce(f.lists[4], Cell(n));
            else if (own == TileKind::Breakable) AddOnce(f.lists[6], Cell(n));
            continue;
        }
        if (v <= 5 || v == kBlank) continue;
        switch (static_cast<DotType>(v)) {
        case DotType::Bomb:
        case DotType::HorRocket:
        case DotType::VerRocket:
        case DotType::BigBomb:
            f.lists[0].push_back(Cell(n));
            f.specialKinds.push_back(static_cast<DotType>(v));
            break;
        case DotType::Box: AddOnce(f.lists[1], Cell(n)); break;
        case DotType::Block:
        case DotType::Egg: AddOnce(f.lists[2], Cell(n)); break;
        case DotType::Monster:
        case DotType::MultiDot: AddOnce(f.lists[9], Cell(n)); break;
        case DotType::Generator: AddOnce(f.lists[10], Cell(n)); break;
        case DotType::Lock: AddOnce(f.lists[8], Cell(n)); break;
        default: break;
        }
    }
}

void SmartDropSearch::Retrace(int pi) {
    const int around[4] = {pi - ph_, pi + ph_, pi - 1, pi + 1};
    const int id = knownId_[static_cast<std::size_t>(pi)];
    for (const int n : around) {
        const auto ni = static_cast<std::size_t>(n);
        if (mark_[ni] == stamp_ || knownStamp_[ni] != rotationStamp_ || knownId_[ni] != id) continue;
        Touch(n);
        mark_[ni] = stamp_;
        group_.push_back(n);
        Retrace(n);
    }
}

void SmartDropSearch::RememberGroup(int startPad, bool accepted, int goalCount) {
    if (group_.size() < 2 || mark_[static_cast<std::size_t>(startPad)] != stamp_) return;
    for (const int g : group_) {
        if (!kRulesSpread_[kind_[static_cast<std::size_t>(g)]]) return;
    }
    const int id = static_cast<int>(known_.size());
    known_.push_back({accepted, goalCount});
    for (const int g : group_) {
        knownStamp_[static_cast<std::size_t>(g)] = rotationStamp_;
        knownId_[static_cast<std::size_t>(g)] = id;
    }
}

void SmartDropSearch::Search(Finding& f, int startPad) {
    group_.clear();
    if (!kRules.starts[kind_[static_cast<std::size_t>(startPad)]]) return;
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
    }
    colourSought_ = static_cast<std::uint8_t>(f.color);
    Visit(f, startPad);
    f.group.resize(group_.size());
    f.mapped.resize(group_.size());
    for (std::size_t i = 0; i < group_.size(); ++i) {
        f.group[i] = Cell(group_[i]);
        f.mapped[i] = Cell(origin_[static_cast<std::size_t>(group_[i])]);
    }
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

void SmartDropSearch::ExamineRunForPotentials(int run, Direction d) {
    RunMemory& memory = (d == Direction::Vertical ? columnMemory_ : rowMemory_)[static_cast<std::size_t>(run)];
    if (memory.valid) {
        ++replayedRuns;
        for (int i = 0; i < memory.count; ++i) ReplayPotential(memory.findings[static_cast<std::size_t>(i)]);
        return;
    }
    ++searchedRuns;
    run_ = &Runs(d)[static_cast<std::size_t>(run)];
    const int n = static_cast<int>(run_->positions.size());
    runPad_.resize(static_cast<std::size_t>(n));
    runKind_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        runPad_[static_cast<std::size_t>(j)] = Pad(run_->positions[static_cast<std::size_t>(j)]);
        runKind_[static_cast<std::size_t>(j)] = own_[static_cast<std::size_t>(runPad_[static_cast<std::size_t>(j)])];
    }
    // Only a refill reruns the search within one snapshot; a potential check
    // has nothing to remember.
    const bool remember = snap_->isSmart;
    if (remember) {
        std::fill(memory.read.begin(), memory.read.end(), 0);
        track_ = &memory.read;
    }
    for (const int pi : runPad_) Touch(pi);
    memory.count = 0;
    // Only the run's plain dots can start a group; they are visited rotation
    // by rotation in the order of the cell they land on.
    sources_.clear();
    for (int i = 0; i < n; ++i) {
        if (Ostrel::Enums::ToInt(run_->colors[static_cast<std::size_t>(i)]) <= 5) sources_.push_back(i);
    }
    if (knownStamp_.size() != colour_.size()) {
        knownStamp_.assign(colour_.size(), 0);
        knownId_.assign(colour_.size(), -1);
        rotationStamp_ = 0;
    }
    for (int k = 0; k < n && !sources_.empty(); ++k) {
        bool rotated = false;
        if (++rotationStamp_ == 0) {
            std::fill(knownStamp_.begin(), knownStamp_.end(), 0);
            rotationStamp_ = 1;
        }
        known_.clear();
        // Start cells in the order of the cell they land on: the sources
        // that wrap round first, then the others.
        const auto split = static_cast<std::size_t>(
            std::lower_bound(sources_.begin(), sources_.end(), n - k) - sources_.begin());
        const std::size_t count = sources_.size();
        for (std::size_t at = 0; at < count; ++at) {
            {
                std::size_t from = at + split;
                if (from >= count) from -= count;
                const int i = sources_[from];
                const int j = i >= n - k ? i + k - n : i + k;
                const int pj = runPad_[static_cast<std::size_t>(j)];
                const auto c = static_cast<std::uint8_t>(run_->colors[static_cast<std::size_t>(i)]);
                if (!rotated) {
                    Rotate(k);
                    rotated = true;
                }
                const bool known = knownStamp_[static_cast<std::size_t>(pj)] == rotationStamp_;
                if (known && !known_[static_cast<std::size_t>(knownId_[static_cast<std::size_t>(pj)])].accepted) continue;
                // A start cell joins its own group only through a neighbour.
                if (!known && !CouldGatherThree(pj, c)) continue;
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
                    group_.clear();
                    if (++stamp_ == 0) {
                        std::fill(mark_.begin(), mark_.end(), 0);
                        stamp_ = 1;
                    }
                    Retrace(pj);
                    f.group.resize(group_.size());
                    f.mapped.resize(group_.size());
                    for (std::size_t g = 0; g < group_.size(); ++g) {
                        f.group[g] = Cell(group_[g]);
                        f.mapped[g] = Cell(origin_[static_cast<std::size_t>(group_[g])]);
                    }
                    ++memory.count;
                    RepeatPotential(f, known_[static_cast<std::size_t>(knownId_[static_cast<std::size_t>(pj)])].goalCount);
                    continue;
                }
                Search(f, pj);
                if (!AcceptsGroup(f)) {
                    RememberGroup(pj, false, 0);
                    continue;
                }
                ++memory.count;
                AcceptPotential(f);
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
    runPad_.resize(static_cast<std::size_t>(n));
    runKind_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        runPad_[static_cast<std::size_t>(j)] = Pad(run_->positions[static_cast<std::size_t>(j)]);
        runKind_[static_cast<std::size_t>(j)] = own_[static_cast<std::size_t>(runPad_[static_cast<std::size_t>(j)])];
    }
    // The candidate at the placeholder, unless the run itself moves it.
    const int pp = Pad(p);
    colour_[static_cast<std::size_t>(pp)] = static_cast<std::uint8_t>(c);
    if (reachFor_ != sameStamp || reach_.size() != colour_.size()) {
        MarkReach(pp, static_cast<std::uint8_t>(c));
        reachFor_ = sameStamp;
    }
    // Any path from a run cell to the new dot leaves the run for the last
    // time into a neighbour of the run that links to the new dot unslid.
    bool reachable = false;
    for (const int pi : runPad_) {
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
                if (!rotated) {
                    Rotate(k);
                    rotated = true;
                }
                if (!CouldGatherThree(pj, sought)) continue;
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
