// The colour cards of the placeholders of a refill.

#include "pieces/SmartDropModel.h"

#include "foundation/Helper.h"

#include <algorithm>
#include <cstdlib>

using Ostrel::Enums::BombType;
using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;

namespace {

// One side of a colour card: the fields that sum up either its automatic
// matches (aM) or its possible ones (pM). Both are filled by one routine.
struct CardSide {
    // Picks the weights in CardPoint and the update rules in MatchForCard. The other fields are
    // references, so a write to a side lands in the ColorCard it was made from, and that card must
    // stay in place while the side is in use.
    bool automatic;
    bool& isRocket;
    bool& isBomb;
    bool& isBigBomb;
    int& bombMissions;
    bool& isBigBombPlusBigBomb;
    bool& isBigBombPlusBomb;
    bool& isBigBombPlusRocket;
    bool& isSpecialBomb;
    bool& isBombPlus;
    bool& isRocketPlus;
    int& specialBombMissions;
    bool& isHorRocketNeighbour;
    bool& isVerRocketNeighbour;
    bool& isBombNeighbour;
    bool& isBigBombNeighbour;
    Vector2Int& horRocketNeigbourPos;
    Vector2Int& verRocketNeigbourPos;
    Vector2Int& bombNeigbourPos;
    Vector2Int& bigBombNeigbourPos;
    int& maxTileObjectCount;
    int& maxBoxCount;
    int& maxEggCount;
    bool& isToy;
    bool& isLetter;
    int& maxColorBoxCount;
    int& maxMobileBreakableCount;
    int& maxBreakableCount;
    int& maxLockCount;
    int& maxMultiDotCount;
    int& maxGeneratorMailBoxCount;
    int& maxMatchMission;
};

// Binds the references by position, so the order here must follow the field order of CardSide
// exactly. Many neighbouring fields share a type, so two swapped entries would still compile and
// quietly mix up two card fields.
CardSide AutoSide(ColorCard& c) {
    return {true, c.aMIsRocket, c.aMIsBomb, c.aMIsBigBomb, c.aMBombMissions, c.aMIsBigBombPlusBigBomb,
            c.aMIsBigBombPlusBomb, c.aMIsBigBombPlusRocket, c.aMIsSpecialBomb, c.aMIsBombPlus, c.aMIsRocketPlus,
            c.aMSpecialBombMissions, c.aMIsHorRocketNeighbour, c.aMIsVerRocketNeighbour, c.aMIsBombNeighbour,
            c.aMIsBigBombNeighbour, c.aMHorRocketNeigbourPos, c.aMVerRocketNeigbourPos, c.aMBombNeigbourPos,
            c.aMBigBombNeigbourPos, c.aMMaxTileObjectCount, c.aMMaxBoxCount, c.aMMaxEggCount, c.aMIsToy,
            c.aMIsLetter, c.aMMaxColorBoxCount, c.aMMaxMobileBreakableCount, c.aMMaxBreakableCount,
            c.aMMaxLockCount, c.aMMaxMultiDotCount, c.aMMaxGeneratorMailBoxCount, c.aMMaxMatchMission};
}

// The same positional rule as in AutoSide, on the pM fields. A field added to CardSide needs its
// entry at the same place in both functions.
CardSide PossibleSide(ColorCard& c) {
    return {false, c.pMIsRocket, c.pMIsBomb, c.pMIsBigBomb, c.pMBombMissions, c.pMIsBigBombPlusBigBomb,
            c.pMIsBigBombPlusBomb, c.pMIsBigBombPlusRocket, c.pMIsSpecialBomb, c.pMIsBombPlus, c.pMIsRocketPlus,
            c.pMSpecialBombMissions, c.pMIsHorRocketNeighbour, c.pMIsVerRocketNeighbour, c.pMIsBombNeighbour,
            c.pMIsBigBombNeighbour, c.pMHorRocketNeigbourPos, c.pMVerRocketNeigbourPos, c.pMBombNeigbourPos,
            c.pMBigBombNeigbourPos, c.pMMaxTileObjectCount, c.pMMaxBoxCount, c.pMMaxEggCount, c.pMIsToy,
            c.pMIsLetter, c.pMMaxColorBoxCount, c.pMMaxMobileBreakableCount, c.pMMaxBreakableCount,
            c.pMMaxLockCount, c.pMMaxMultiDotCount, c.pMMaxGeneratorMailBoxCount, c.pMMaxMatchMission};
}

// An automatic match weighs twice a possible one and adds 2 on top.
float CardPoint(const CardSide& s) {
    // Example: three goal cells and no bomb counts give an automatic side 4 * 3 / 4 = 3.0 plus the
    // 2.0 bonus, so 5.0. A possible side with the same goals gets 2 * 3 / 4 = 1.5.
    const int m = s.maxMatchMission, b = s.bombMissions, sp = s.specialBombMissions;
    // Only a count of at least 1 adds to the divisor, so an absent kind does not pull the share
    // down. With all three absent w is 0, and the share becomes 0 instead of a division by zero.
    const int w = (sp >= 1 ? 2 : 0) + (b >= 1 ? 2 : 0) + (m >= 1 ? 4 : 0);
    const int numerator = s.automatic ? 4 * m + 2 * b + 2 * sp : 2 * m + b + sp;
    const float share = w == 0 ? 0.0f : static_cast<float>(numerator) / static_cast<float>(w);
    // The bonuses add up: an automatic side that has seen both a rocket and a bomb gets 2.1 + 0.2
    // = 2.3.
    float bonus = s.automatic ? (s.isRocket ? 2.1f : 2.0f) : (s.isRocket ? 0.1f : 0.0f);
    if (s.isBomb) bonus += 0.2f;
    if (s.isBigBomb) bonus += 0.3f;
    if (s.isBigBombPlusBigBomb) bonus += 0.6f;
    if (s.isBigBombPlusBomb) bonus += 0.5f;
    if (s.isBigBombPlusRocket) bonus += 0.5f;
    if (s.isBombPlus) bonus += 0.4f;
    if (s.isSpecialBomb) bonus += 0.4f;
    if (s.isRocketPlus) bonus += 0.3f;
    return share + bonus;
}

// Stable: equal keys keep their order. The lists are a few cells long.
template <class Key>
void SortStable(std::vector<Vector2Int>& cells, Key key) {
    // Insertion sort: each cell is lifted out while larger keys move up one place. The strict
    // comparison stops at an equal key, which is what keeps the order stable.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const Vector2Int t = cells[i];
        std::size_t j = i;
        for (; j > 0 && key(t) < key(cells[j - 1]); --j) cells[j] = cells[j - 1];
        cells[j] = t;
    }
}

// MatchForCard passes the match count without the breakable cells, so seven mapped cells of which
// two are breakable count as 5 and give a Rocket.
BombType BombTypeFor(int cells) {
    if (cells == 5) return BombType::Rocket;
    if (cells == 6 || cells == 7) return BombType::Bomb;
    if (cells >= 8) return BombType::BigBomb;
    return BombType::Null;
}

} // namespace

// ---------------------------------------------------------------------------
// Storage handed on from refill to refill
// ---------------------------------------------------------------------------

// The pools are taken from the back, so they are filled in the reverse of
// the order a refill takes from them: a board much like the last one then
// finds every buffer already the size it needs.
void SmartDropModel::RecycleSmarts() {
    for (auto s = smarts.rbegin(); s != smarts.rend(); ++s) {
        for (auto card = s->cards.rbegin(); card != s->cards.rend(); ++card) RecycleCard(*card);
        s->cards.clear();
        for (auto* cards : {&s->matchCard, &s->noMatchCard}) {
            // Copies go to their own pool with their matches still inside, because AddCopy
            // overwrites those matches in place.
            for (auto card = cards->rbegin(); card != cards->rend(); ++card) spareCopies_.push_back(std::move(*card));
            cards->clear();
        }
        // The type lists are emptied before the move, since AddSmart hands a pooled entry out
        // again and sets nothing but its position.
        s->matchType.clear();
        s->noMatchType.clear();
        spareSmarts_.push_back(std::move(*s));
    }
    smarts.clear();
}

// The matches go to their own pool first, so the pooled card holds an empty buffer. AddCard swaps
// that buffer into a new card, and any match left in it would turn up there as a false finding.
void SmartDropModel::RecycleCard(ColorCard& card) {
    for (auto m = card.smartMatches.rbegin(); m != card.smartMatches.rend(); ++m) RecycleMatch(*m);
    card.smartMatches.clear();
    spareCards_.push_back(std::move(card));
}

// Clearing keeps the capacity, which is all the pool is for. The plain fields may stay stale,
// because AddMatch swaps only these five buffers into a fresh default match.
void SmartDropModel::RecycleMatch(SmartMatch& m) {
    m.neighbors.clear();
    m.bombs.clear();
    m.bombMissions.clear();
    m.specialBombs.clear();
    m.specialBombMissions.clear();
    spareMatches_.push_back(std::move(m));
}

// The returned reference holds only until smarts grows again.
Smart& SmartDropModel::AddSmart(Vector2Int originPos) {
    if (spareSmarts_.empty()) {
        smarts.emplace_back();
    } else {
        smarts.push_back(std::move(spareSmarts_.back()));
        spareSmarts_.pop_back();
    }
    Smart& smart = smarts.back();
    smart.originPos = originPos;
    return smart;
}

// A new default entry takes over a pooled one's buffers.
ColorCard& SmartDropModel::AddCard(std::vector<ColorCard>& cards) {
    ColorCard& card = cards.emplace_back();
    if (!spareCards_.empty()) {
        card.smartMatches.swap(spareCards_.back().smartMatches);
        spareCards_.pop_back();
    }
    return card;
}

// The match is built at the end of the list, so the returned reference is lost as soon as the list
// grows again.
SmartMatch& SmartDropModel::AddMatch(std::vector<SmartMatch>& list) {
    SmartMatch& m = list.emplace_back();
    if (!spareMatches_.empty()) {
        SmartMatch& spare = spareMatches_.back();
        m.neighbors.swap(spare.neighbors);
        m.bombs.swap(spare.bombs);
        m.bombMissions.swap(spare.bombMissions);
        m.specialBombs.swap(spare.specialBombs);
        m.specialBombMissions.swap(spare.specialBombMissions);
        spareMatches_.pop_back();
    }
    return m;
}

// Copies src into cards and reuses the match buffers of a pooled copy where there is one. src is
// not const because its matches are taken out for a moment, and cards must not be the list that
// src lives in.
ColorCard& SmartDropModel::AddCopy(std::vector<ColorCard>& cards, ColorCard& src) {
    if (spareCopies_.empty()) return cards.emplace_back(src);
    ColorCard& dst = cards.emplace_back();
    std::vector<SmartMatch> kept = std::move(spareCopies_.back().smartMatches);
    spareCopies_.pop_back();
    // With the matches lent out, the assignment below copies only the other fields. Otherwise it
    // would allocate a second set of matches beside the kept ones. They must be given back before
    // the size is read.
    std::vector<SmartMatch> lent = std::move(src.smartMatches);
    dst = src;
    src.smartMatches = std::move(lent);
    // The old matches are copied over, the surplus goes to the pool, and
    // any more come from it.
    const std::size_t n = src.smartMatches.size();
    // Example: with five kept matches and three in src, two go to the pool and three are
    // overwritten. With one kept and three in src, one is overwritten and two come from AddMatch.
    while (kept.size() > n) {
        RecycleMatch(kept.back());
        kept.pop_back();
    }
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = src.smartMatches[i];
    for (std::size_t i = kept.size(); i < n; ++i) AddMatch(kept) = src.smartMatches[i];
    dst.smartMatches = std::move(kept);
    return dst;
}

// ---------------------------------------------------------------------------
// Cards
// ---------------------------------------------------------------------------

void SmartDropModel::GenerateSmartShiftedTraverses() {
    // Placeholders are handled one after the other, and each placed colour is added to the
    // snapshot before the next is judged, so a later card sees the dots already chosen.
    placeholders_ = snap_->colors[SmartDropSnapshot::SmartList];
    const int n = static_cast<int>(placeholders_.size());
    for (int i = 0; i < n; ++i) {
        const Vector2Int p = placeholders_[static_cast<std::size_t>(i)];
        placementsLeft_ = n - i - 1;
        // Only the first three and the last three placeholders get cards; those between take a
        // random level colour through DotType::None. With eight placeholders, 3 and 4 are random,
        // and with six or fewer none is.
        if (i >= 3 && i < n - 3) {
            UpdateDotOnBoard(p, DotType::None, nullptr);
            continue;
        }
        AddSmart(p);
        // One card for each level colour, all in the newest Smart. ChooseColorForSmartMatch works
        // on smarts.back(), so it has to follow before another Smart is added.
        for (const DotType c : snap_->boardDotTypes) WriteCard(smarts.back(), c);
        ChooseColorForSmartMatch();
    }
    placementsLeft_ = 0;
}

// Tries colour c at the placeholder: it gathers the cells of that colour, puts c into the runs
// near the placeholder and lets ExamineRunForCard add the matches. A card that ends up without
// matches counts as a no-match colour in CategorizeChartInSmart.
void SmartDropModel::WriteCard(Smart& smart, DotType c) {
    const Vector2Int p = smart.originPos;
    ColorCard& card = AddCard(smart.cards);
    card.type = c;
    std::vector<Vector2Int>& same = same_;
    same.clear();
    // The placeholder comes first, so its own row and column runs are the first to be examined,
    // with c already written into its slots.
    same.push_back(p);
    const int v = Ostrel::Enums::ToInt(c);
    if (v >= 0 && v <= 5) {
        const auto& list = snap_->colors[static_cast<std::size_t>(v)];
        same.insert(same.end(), list.begin(), list.end());
    } else {
        return; // only plain colours make groups
    }
    // A cell belongs to the colour when its mark equals this stamp, so the marks of the previous
    // colour need no clearing.
    const std::uint32_t stamp = NextStamp(sameMark_, sameStamp_);
    for (const Vector2Int t : same) sameMark_[static_cast<std::size_t>(Idx(t))] = stamp;
    std::vector<int>& rowsDone = rowsDone_;
    std::vector<int>& columnsDone = columnsDone_;
    rowsDone.clear();
    columnsDone.clear();
    for (const Vector2Int t : same) {
        const auto ti = static_cast<std::size_t>(Idx(t));
        const int row = rowRun_[ti];
        // Runs are taken only from cells at most three columns away, and each run once however
        // many cells of the colour lie on it. For a placeholder at x = 4 that means cells with x
        // from 1 to 7.
        if (row >= 0 && std::abs(t.x - p.x) <= 3 && std::find(rowsDone.begin(), rowsDone.end(), row) == rowsDone.end()) {
            rowsDone.push_back(row);
            // The placeholder's slot keeps the last colour tried until UpdateDotOnBoard writes the
            // chosen one.
            rowTraverses[static_cast<std::size_t>(row)].colors[static_cast<std::size_t>(rowIdx_[ti])] = c;
            ExamineRunForCard(row, Direction::Horizontal, c, p, same, sameMark_, stamp, card);
        }
        const int column = colRun_[ti];
        if (column >= 0 && std::abs(t.y - p.y) <= 3 &&
            std::find(columnsDone.begin(), columnsDone.end(), column) == columnsDone.end()) {
            columnsDone.push_back(column);
            columnTraverses[static_cast<std::size_t>(column)].colors[static_cast<std::size_t>(colIdx_[ti])] = c;
            ExamineRunForCard(column, Direction::Vertical, c, p, same, sameMark_, stamp, card);
        }
    }
}

// Filters a finding before it becomes a match: at least three cells in the group, the placeholder
// among the mapped cells, and the approval of AcceptsGroup. A finding without the placeholder says
// nothing about the colour being tried there.
void SmartDropModel::AddCardFinding(Finding& f, Vector2Int p, bool automatic, ColorCard& card) {
    if (f.group.size() < 3) return;
    for (const Vector2Int m : f.mapped) {
        // Mobile cells join list 5, which is counted later as mobile breakables. The search before
        // the push keeps a cell already listed from counting twice.
        if (!mobile_[static_cast<std::size_t>(Idx(m))]) continue;
        auto& list = f.lists[5];
        if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
    }
    if (std::find(f.mapped.begin(), f.mapped.end(), p) == f.mapped.end()) return;
    if (!AcceptsGroup(f)) return;
    AddToysAndLetters(f);
    CreateAndAddSmartMatch(f, automatic, card);
}

void SmartDropModel::CreateAndAddSmartMatch(const Finding& f, bool automatic, ColorCard& card) {
    // Built in place: nothing below looks at the card's matches.
    SmartMatch& m = AddMatch(card.smartMatches);
    m.target = f.start;
    m.color = f.color;
    m.neighbors.assign(f.mapped.begin(), f.mapped.end());
    // The cells are ordered along the run, by y for a column and by x for a row, and the chosen
    // match hands them on in this order.
    if (f.direction == Direction::Vertical) {
        SortStable(m.neighbors, [](Vector2Int a) { return a.y; });
    } else {
        SortStable(m.neighbors, [](Vector2Int a) { return a.x; });
    }
    // The lists are read by fixed index: 0 holds the neighbouring bombs, 1 boxes, 2 eggs, 3 toys,
    // 4 colour boxes, 5 mobile breakables, 6 breakables, 7 letters, 8 locks, 9 multi-dots and 10
    // generator mail boxes. Whatever fills a Finding has to keep to the same numbers.
    m.breakableCount = static_cast<int>(f.lists[6].size());
    // Breakable cells are mapped but do not add to the size that earns a bomb: six mapped cells
    // with one breakable count as 5.
    m.matchCount = static_cast<int>(f.mapped.size()) - m.breakableCount;
    for (const Vector2Int g : f.group) m.tileObjectCount += snap_->BubbleAt(g) ? 1 : 0;
    m.boxCount = static_cast<int>(f.lists[1].size());
    m.eggCount = static_cast<int>(f.lists[2].size());
    m.colorBoxCount = static_cast<int>(f.lists[4].size());
    m.mobileBreakableCount = static_cast<int>(f.lists[5].size());
    m.lockCount = static_cast<int>(f.lists[8].size());
    m.multiDotCount = static_cast<int>(f.lists[9].size());
    m.generatorMailBoxCount = static_cast<int>(f.lists[10].size());
    m.maxMissionCount = m.tileObjectCount + m.boxCount + m.eggCount + m.colorBoxCount + m.breakableCount +
                        m.mobileBreakableCount + m.lockCount + m.multiDotCount;
    // In a row match any entry counts. In a column match an entry counts only if the cell at y - 1
    // is outside the group: for a group at (2,3) to (2,5), a toy at (2,6) does not count, while
    // one at (1,4) does.
    auto lined = [&](const std::vector<Vector2Int>& list) {
        if (f.direction == Direction::Horizontal) return !list.empty();
        for (const Vector2Int t : list) {
            const Vector2Int below{t.x, t.y - 1};
            if (std::find(f.group.begin(), f.group.end(), below) == f.group.end()) return true;
        }
        return false;
    };
    m.isToy = lined(f.lists[3]);
    m.isLetter = lined(f.lists[7]);
    // specialKinds runs parallel to list 0, so both must have the same length and order. If two
    // neighbours are of one kind, the later position stays.
    for (std::size_t i = 0; i < f.lists[0].size(); ++i) {
        const Vector2Int at = f.lists[0][i];
        switch (f.specialKinds[i]) {
        case DotType::Bomb: m.isBombNeighbour = true; m.bombNeigbourPos = at; break;
        case DotType::HorRocket: m.isHorRocketNeighbour = true; m.horRocketNeigbourPos = at; break;
        case DotType::VerRocket: m.isVerRocketNeighbour = true; m.verRocketNeigbourPos = at; break;
        case DotType::BigBomb: m.isBigBombNeighbour = true; m.bigBombNeigbourPos = at; break;
        default: break;
        }
    }
    m.isAutoMatch = automatic;
    MatchForCard(m, f, card);
    card.boardcurrMovesLeft = currMovesLeft;
    card.boardTotalMission = currMissionsLeftSingle;
    // This is the number of matches found for the colour so far, not the length of the longest
    // one.
    card.maxMatchCount = static_cast<int>(card.smartMatches.size());
}

// Adds a new match to the automatic or the possible side of its card. The
// two sides keep different things: an automatic match's counts replace the
// last one's while its goal count only grows; a possible match's counts only
// grow while its goal count replaces the last one's.
void SmartDropModel::MatchForCard(SmartMatch& m, const Finding& f, ColorCard& card) {
    if (m.matchCount >= 5) m.bombType = BombTypeFor(m.matchCount);
    // The card's flag is never taken back here, so one automatic match makes the whole card
    // automatic for the colour choice. It is set before the toy and letter tests below, which
    // depend on it.
    if (m.isAutoMatch) {
        m.autoMatchCount = m.matchCount;
        card.isAutoMatch = true;
        card.autoMatchCount = m.matchCount;
    }
    const CardSide s = m.isAutoMatch ? AutoSide(card) : PossibleSide(card);
    // Example: box counts of 3 and then 1 leave 1 on the automatic side and 3 on the possible
    // side.
    auto count = [&s](int& field, int value) { field = s.automatic ? value : std::max(field, value); };
    count(s.maxTileObjectCount, m.tileObjectCount);
    count(s.maxBoxCount, m.boxCount);
    count(s.maxEggCount, m.eggCount);
    count(s.maxColorBoxCount, m.colorBoxCount);
    count(s.maxMobileBreakableCount, m.mobileBreakableCount);
    count(s.maxBreakableCount, m.breakableCount);
    count(s.maxLockCount, m.lockCount);
    count(s.maxMultiDotCount, m.multiDotCount);
    count(s.maxGeneratorMailBoxCount, m.generatorMailBoxCount);
    // Toys and letters count only for a colour that makes no group at once,
    // so never on the automatic side.
    if (m.isToy && !card.isAutoMatch) s.isToy = true;
    if (m.isLetter && !card.isAutoMatch) s.isLetter = true;
    // These three flags stay set for later matches of the same side, so the point of a card can
    // carry bonuses from several matches.
    if (m.bombType == BombType::Bomb) s.isBomb = true;
    if (m.bombType == BombType::BigBomb) s.isBigBomb = true;
    if (m.bombType == BombType::Rocket) s.isRocket = true;
    for (std::size_t i = 0; i < f.lists[0].size(); ++i) {
        const Vector2Int at = f.lists[0][i];
        switch (f.specialKinds[i]) {
        case DotType::Bomb: s.isBombNeighbour = true; s.bombNeigbourPos = at; break;
        case DotType::HorRocket: s.isHorRocketNeighbour = true; s.horRocketNeigbourPos = at; break;
        case DotType::VerRocket: s.isVerRocketNeighbour = true; s.verRocketNeigbourPos = at; break;
        case DotType::BigBomb: s.isBigBombNeighbour = true; s.bigBombNeigbourPos = at; break;
        default: break;
        }
    }
    s.maxMatchMission = s.automatic ? std::max(s.maxMatchMission, m.maxMissionCount) : m.maxMissionCount;
    // Has to run after the bomb type and the neighbour flags of the match are set, because it
    // reads both, and before its merge flags and counts are copied to the side below.
    DeterminePotentialBombsAndMissions(m, f.direction);
    s.isBigBombPlusBigBomb = m.isBigBombPlusBigBomb;
    s.isBigBombPlusBomb = m.isBigBombPlusBomb;
    s.isBigBombPlusRocket = m.isBigBombPlusRocket;
    s.isBombPlus = m.isBombPlus;
    s.isSpecialBomb = m.isSpecialBomb;
    s.isRocketPlus = m.isRocketPlus;
    s.bombMissions = Helper::FindLargestInt(m.bombMissions);
    s.specialBombMissions = Helper::FindLargestInt(m.specialBombMissions);
    const float point = CardPoint(s);
    // The point is computed from the side's gathered fields, not from this match alone, and the
    // card keeps the highest value reached over both sides.
    if (point > card.cardPoint) card.cardPoint = point;
}

int SmartDropModel::CountCardCell(int x, int y, std::uint32_t stamp) {
    // The grid test must come before the index: on a board 9 high, (1, -1) would give index 8,
    // which is the cell (0, 8).
    if (!OnGrid(x, y)) return 0;
    auto& mark = areaMark_[static_cast<std::size_t>(x * H() + y)];
    // The mark is set only for a cell that counts, so overlapping parts of one area count it once.
    if (mark == stamp || !CardCellCounts(x, y)) return 0;
    mark = stamp;
    return 1;
}

// Besides counting, this appends every counted cell of the line to the shared list of missions
// that bombs can complete, so a second call for the same line adds the cells again.
int SmartDropModel::CountBoardLine(Vector2Int v, bool column) {
    int count = 0;
    const int n = column ? H() : W();
    for (int i = 0; i < n; ++i) {
        const int x = column ? v.x : i;
        const int y = column ? i : v.y;
        if (!BoardCellCounts(x, y)) continue;
        missionPotential.currCompletableMissionForBombs.push_back({x, y});
        ++count;
    }
    return count;
}

// Works in two steps: first the merge of the bomb this match would make with a neighbouring one,
// then the blast of the new bomb alone. Both leave their counts in lists from which MatchForCard
// takes the largest.
void SmartDropModel::DeterminePotentialBombsAndMissions(SmartMatch& m, Direction d) {
    const int w = W();
    // Each area counts its distinct goal cells on the grid.
    auto square = [this](Vector2Int q, int r) {
        const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
        int count = 0;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) count += CountCardCell(q.x + dx, q.y + dy, stamp);
        return count;
    };
    auto rocketPlus = [this, w](Vector2Int q) {
        const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
        int count = 0;
        // Step 0 visits the centre four times, and the stamp makes it count once.
        for (int i = 0; i < w; ++i) {
            count += CountCardCell(q.x + i, q.y, stamp);
            count += CountCardCell(q.x - i, q.y, stamp);
            count += CountCardCell(q.x, q.y + i, stamp);
            count += CountCardCell(q.x, q.y - i, stamp);
        }
        return count;
    };
    auto specialRocket = [this, w](Vector2Int q) {
        const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
        int count = 0;
        // Covers three rows and three columns around q. The block where they cross is visited
        // repeatedly and relies on the stamp as well.
        for (int i = 0; i < w; ++i) {
            for (int j = -1; j <= 1; ++j) {
                count += CountCardCell(q.x + i, q.y + j, stamp);
                count += CountCardCell(q.x - i, q.y + j, stamp);
                count += CountCardCell(q.x + j, q.y + i, stamp);
                count += CountCardCell(q.x + j, q.y - i, stamp);
            }
        }
        return count;
    };
    auto merge = [&](SpecialBombType kind, int count) {
        // Kind and count are pushed together so that both lists keep the same order.
        m.specialBombs.push_back(kind);
        m.specialBombMissions.push_back(count);
    };
    switch (m.bombType) {
    case BombType::Bomb:
        // The order of the tests is a priority: a big bomb wins over a bomb, and a bomb over a
        // rocket. A merge with a big bomb sets only a flag and counts no cells, while the other
        // areas are centred on the neighbouring bomb and not on the match.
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
        break;
    case BombType::Rocket:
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
        break;
    case BombType::BigBomb:
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusBigBomb = true;
        } else if (m.isBombNeighbour) {
            m.isBigBombPlusBomb = true;
        } else if (m.isHorRocketNeighbour || m.isVerRocketNeighbour) {
            m.isBigBombPlusRocket = true;
        }
        break;
    default: break;
    }
    // A plain bomb neighbour is not in this test, so such a match records its merge and also the
    // blast of its own bomb.
    if (m.isBigBombNeighbour || m.isHorRocketNeighbour || m.isVerRocketNeighbour) return;
    const Vector2Int v = Helper::FindSmallestVector(m.neighbors);
    if (m.bombType == BombType::Bomb) {
        m.bombs.push_back(DotType::Bomb);
        m.bombMissions.push_back(square(v, 1));
    } else if (m.bombType == BombType::Rocket) {
        // A column match makes a vertical rocket and counts its whole column; a row match does the
        // same with its row.
        const bool column = d == Direction::Vertical;
        m.bombs.push_back(column ? DotType::VerRocket : DotType::HorRocket);
        m.bombMissions.push_back(CountBoardLine(v, column));
    }
}

// Splits the cards of the newest Smart into colours that match and colours that do not, which is
// the form the relief handlers read. Copies left from an earlier split go back to the pool first.
void SmartDropModel::CategorizeChartInSmart() {
    Smart& s = smarts.back();
    s.matchType.clear();
    s.noMatchType.clear();
    for (auto* cards : {&s.matchCard, &s.noMatchCard}) {
        for (auto card = cards->rbegin(); card != cards->rend(); ++card) spareCopies_.push_back(std::move(*card));
        cards->clear();
    }
    // The match side by point; equal points keep the level's colour order.
    matchOrder_.clear();
    for (std::size_t i = 0; i < s.cards.size(); ++i) {
        ColorCard& card = s.cards[i];
        if (!card.smartMatches.empty()) {
            std::size_t j = matchOrder_.size();
            while (j > 0 && card.cardPoint < s.cards[static_cast<std::size_t>(matchOrder_[j - 1])].cardPoint) --j;
            // The indexes are kept in ascending order of points. Points of 3.0, 1.5 and 3.0 give
            // the order 1, 0, 2, so the weakest match is at the front and the strongest at the
            // back.
            matchOrder_.insert(matchOrder_.begin() + static_cast<std::ptrdiff_t>(j), static_cast<int>(i));
        } else {
            s.noMatchType.push_back(card.type);
            AddCopy(s.noMatchCard, card);
        }
    }
    // The copies are made only once the order is final, and matchType is filled alongside so that
    // both lists share their indexes.
    for (const int i : matchOrder_) {
        ColorCard& card = s.cards[static_cast<std::size_t>(i)];
        s.matchType.push_back(card.type);
        AddCopy(s.matchCard, card);
    }
}
