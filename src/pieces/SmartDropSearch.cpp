#include "pieces/SmartDropSearch.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Platform::Vector2Int;

namespace {
constexpr int kDx[4] = {-1, 1, 0, 0};
constexpr int kDy[4] = {0, 0, -1, 1};

void AddOnce(std::vector<Vector2Int>& list, Vector2Int c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
} // namespace

void SmartDropSearch::Begin(int run, Direction d) {
    const bool col = d == Direction::Vertical;
    run_ = run;
    runPtr_ = &Runs(d)[static_cast<std::size_t>(run)];
    runOf_ = col ? &colRun_ : &rowRun_;
    indexOf_ = col ? &colIdx_ : &rowIdx_;
    n_ = static_cast<int>(runPtr_->positions.size());
    const auto cells = static_cast<std::size_t>(W()) * static_cast<std::size_t>(H());
    if (groupMark_.size() != cells) {
        groupMark_.assign(cells, 0);
        groupStamp_ = 0;
    }
}

DotType SmartDropSearch::ColourAt(int cell) const {
    const auto i = static_cast<std::size_t>(cell);
    if ((*runOf_)[i] == run_) {
        int from = (*indexOf_)[i] - k_;
        if (from < 0) from += n_;
        return runPtr_->colors[static_cast<std::size_t>(from)];
    }
    if (cell == cardCell_) return cardColour_;
    return snap_->type[i];
}

int SmartDropSearch::OriginOf(int cell) const {
    const auto i = static_cast<std::size_t>(cell);
    if ((*runOf_)[i] != run_) return cell;
    int from = (*indexOf_)[i] - k_;
    if (from < 0) from += n_;
    return Idx(runPtr_->positions[static_cast<std::size_t>(from)]);
}

TileKind SmartDropSearch::KindAt(int cell) const { return snap_->kinds[static_cast<std::size_t>(OriginOf(cell))]; }

bool SmartDropSearch::AnyJoiningNeighbour(int x, int y, DotType c) const {
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!OnGrid(nx, ny)) continue;
        const int ni = nx * H() + ny;
        if (ColourAt(ni) == c && JoinsGroup(KindAt(ni))) return true;
    }
    return false;
}

void SmartDropSearch::Visit(Finding& f, int x, int y) {
    const int h = H();
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!OnGrid(nx, ny)) continue;
        const int ni = nx * h + ny;
        auto& mark = groupMark_[static_cast<std::size_t>(ni)];
        if (mark == groupStamp_) continue;
        const DotType v = ColourAt(ni);
        const Vector2Int n{nx, ny};
        if (v == colour_) {
            const TileKind k = KindAt(ni);
            if (JoinsGroup(k)) {
                mark = groupStamp_;
                f.group.push_back(n);
                if (SpreadsGroup(k)) Visit(f, nx, ny);
            }
        }
        switch (v) {
        case DotType::Bomb:
        case DotType::HorRocket:
        case DotType::VerRocket:
        case DotType::BigBomb:
            f.lists[0].push_back(n);
            f.specialKinds.push_back(v);
            break;
        case DotType::Box: AddOnce(f.lists[1], n); break;
        case DotType::Block:
        case DotType::Egg: AddOnce(f.lists[2], n); break;
        case DotType::Monster:
        case DotType::MultiDot: AddOnce(f.lists[9], n); break;
        case DotType::Generator: AddOnce(f.lists[10], n); break;
        case DotType::Lock: AddOnce(f.lists[8], n); break;
        default:
            if (v == colour_) {
                const TileKind own = snap_->kinds[static_cast<std::size_t>(ni)];
                if (own == TileKind::ColorBox) AddOnce(f.lists[4], n);
                else if (own == TileKind::Breakable) AddOnce(f.lists[6], n);
            }
            break;
        }
    }
}

void SmartDropSearch::Search(Finding& f) {
    colour_ = f.color;
    const int si = Idx(f.start);
    if (!StartsGroup(KindAt(si))) return;
    if (++groupStamp_ == 0) {
        std::fill(groupMark_.begin(), groupMark_.end(), 0);
        groupStamp_ = 1;
    }
    Visit(f, f.start.x, f.start.y);
    f.mapped.resize(f.group.size());
    for (std::size_t i = 0; i < f.group.size(); ++i) {
        const int o = OriginOf(Idx(f.group[i]));
        f.mapped[i] = {o / H(), o % H()};
    }
}

void SmartDropSearch::ExamineRunForPotentials(int run, Direction d) {
    Begin(run, d);
    cardCell_ = -1;
    const Traverse& r = *runPtr_;
    for (int k = 0; k < n_; ++k) {
        k_ = k;
        for (int j = 0; j < n_; ++j) {
            int from = j - k;
            if (from < 0) from += n_;
            const DotType c = r.colors[static_cast<std::size_t>(from)];
            if (Ostrel::Enums::ToInt(c) > 5) continue;
            const Vector2Int pj = r.positions[static_cast<std::size_t>(j)];
            // A start cell joins its own group only through a neighbour.
            if (!AnyJoiningNeighbour(pj.x, pj.y, c)) continue;
            Finding& f = finding_;
            f.Clear();
            f.start = pj;
            f.color = c;
            f.direction = d;
            f.run = run;
            f.rotation = k;
            Search(f);
            if (f.group.size() >= 3) AcceptPotential(f);
        }
    }
}

void SmartDropSearch::ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p,
                                        const std::vector<Vector2Int>& /*same*/,
                                        const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                                        ColorCard& card) {
    Begin(run, d);
    cardCell_ = Idx(p);
    cardColour_ = c;
    const Traverse& r = *runPtr_;
    auto inSame = [&](int x, int y) {
        return OnGrid(x, y) && sameMark[static_cast<std::size_t>(x * H() + y)] == sameStamp;
    };
    for (int k = 0; k < n_; ++k) {
        k_ = k;
        for (int j = 0; j < n_; ++j) {
            int from = j - k;
            if (from < 0) from += n_;
            if (r.colors[static_cast<std::size_t>(from)] != c) continue;
            const Vector2Int pj = r.positions[static_cast<std::size_t>(j)];
            const bool across = d == Direction::Vertical ? inSame(pj.x + 1, pj.y) || inSame(pj.x - 1, pj.y)
                                                         : inSame(pj.x, pj.y + 1) || inSame(pj.x, pj.y - 1);
            if (!across) continue;
            if (!AnyJoiningNeighbour(pj.x, pj.y, c)) continue;
            Finding& f = finding_;
            f.Clear();
            f.start = pj;
            f.color = c;
            f.direction = d;
            f.run = run;
            f.rotation = k;
            Search(f);
            AddCardFinding(f, p, k == 0, card);
        }
    }
    cardCell_ = -1;
}
