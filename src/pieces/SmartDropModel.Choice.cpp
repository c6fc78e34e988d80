// The colour choice of a placeholder and the placing of the new dot.

#include "pieces/SmartDropModel.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

using Ostrel::Enums::DotType;
using Ostrel::Platform::Vector2Int;

using Pick = std::pair<DotType, const ColorCard*>;

namespace {
// Stands for no decision: UpdateDotOnBoard turns DotType::None into a random level colour, and
// without a card no relief is spent.
constexpr Pick kNone{DotType::None, nullptr};
}

// Decides one placeholder and records the match it leads to. The picked card is a pointer into the
// matchCard list of the newest Smart, so that list must not change before the function ends.
void SmartDropModel::ChooseColorForSmartMatch() {
    CategorizeChartInSmart();
    const Smart& smart = smarts.back();
    const Pick pick = RunPolicy(smart);
    UpdateDotOnBoard(smart.originPos, pick.first, pick.second);
    // A colour chosen without a card promises no match, so nothing is recorded.
    if (!pick.second) return;
    Match match;
    match.init = smart.originPos;
    match.color = pick.first;
    match.point = pick.second->cardPoint;
    if (!pick.second->smartMatches.empty()) match.neighbors = pick.second->smartMatches.front().neighbors;
    match.types.reserve(match.neighbors.size());
    // The types are read after UpdateDotOnBoard, so the placeholder's own cell already shows its
    // new colour.
    for (const Vector2Int c : match.neighbors) match.types.push_back(snap_->TypeAt(c));
    matches.push_back(std::move(match));
}

// Picks the handler by the state of the board first, then the level, then the relief left. Relief
// up to 30 is low, below 50 medium, and from 50 high, with a limit of 3 automatic matches below 75
// and 4 from there on.
Pick SmartDropModel::RunPolicy(const Smart& smart) {
    if (totalDotCount < 20 && potentials.empty()) return HandleOnlyPossibleMatchRelief(smart);
    if (snap_->level <= 20) return HandleTutorialLevelRelief(smart);
    const float r = reliefAmount;
    // NaN fails every comparison below and would otherwise end in the highest relief.
    if (std::isnan(r)) return kNone;
    if (r <= 0.0f) return HandleNegativeRelief(smart);
    if (r <= 30.0f) return HandleLowRelief(smart);
    if (r < 50.0f) return HandleMediumRelief(smart);
    if (r < 75.0f) return HandleHighRelief(smart, 3);
    return HandleHighRelief(smart, 4);
}

// The cards are sorted by rising points, so the first hit is the weakest possible match. If there
// is none, the index is left untouched.
const ColorCard* SmartDropModel::FirstWithoutAutoMatch(const Smart& smart, int* index) {
    for (std::size_t i = 0; i < smart.matchCard.size(); ++i) {
        if (smart.matchCard[i].isAutoMatch) continue;
        if (index) *index = static_cast<int>(i);
        return &smart.matchCard[i];
    }
    return nullptr;
}

Pick SmartDropModel::HandleOnlyPossibleMatchRelief(const Smart& smart) {
    if (smart.matchCard.empty()) {
        if (smart.noMatchType.empty()) return kNone;
        return {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                nullptr};
    }
    // Colours that need a move come first; one that matches at once is taken only if there is no
    // other card.
    for (const bool automatic : {false, true}) {
        std::vector<const ColorCard*>& side = sideCards_;
        side.clear();
        for (const ColorCard& card : smart.matchCard) {
            if (card.isAutoMatch == automatic) side.push_back(&card);
        }
        if (side.empty()) continue;
        const ColorCard* card = side[static_cast<std::size_t>(RandomIndex(static_cast<int>(side.size())))];
        return {card->type, card};
    }
    return kNone;
}

// Possible matches and no-match colours share one draw, while colours that would match at once are
// left out.
Pick SmartDropModel::HandleTutorialLevelRelief(const Smart& smart) {
    std::vector<Pick>& candidates = candidates_;
    candidates.clear();
    for (const ColorCard& card : smart.matchCard) {
        if (!card.isAutoMatch) candidates.push_back({card.type, &card});
    }
    for (const DotType t : smart.noMatchType) candidates.push_back({t, nullptr});
    if (candidates.empty()) return kNone;
    return candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))];
}

// Prefers a colour without any match, then the weakest possible one. If every colour matches at
// once, the random fallback of UpdateDotOnBoard decides.
Pick SmartDropModel::HandleNegativeRelief(const Smart& smart) {
    if (!smart.noMatchType.empty()) {
        return {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                nullptr};
    }
    if (const ColorCard* card = FirstWithoutAutoMatch(smart, nullptr)) return {card->type, card};
    return kNone;
}

Pick SmartDropModel::HandleLowRelief(const Smart& smart) {
    Pick pick = kNone;
    const int n = static_cast<int>(smart.matchCard.size());
    if (n == 0) {
        if (!smart.noMatchType.empty()) {
            pick = {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                    nullptr};
        }
    } else {
        const bool allZero = std::all_of(smart.matchCard.begin(), smart.matchCard.end(),
                                         [](const ColorCard& c) { return c.cardPoint == 0.0f; });
        // The front card is the weakest match. When all points are 0 the order says nothing about
        // strength, so one is drawn instead.
        const ColorCard& card = smart.matchCard[static_cast<std::size_t>(allZero ? RandomIndex(n) : 0)];
        pick = {card.type, &card};
    }
    return AntiRepeat(smart, pick);
}

Pick SmartDropModel::HandleMediumRelief(const Smart& smart) {
    const int n = static_cast<int>(smart.matchCard.size());
    // With two or more automatic matches on the board, the strongest card that does not match at
    // once is taken, and AntiRepeat is not asked.
    if (_boardAutoMatchCount > 1) {
        for (int i = n - 1; i >= 0; --i) {
            const ColorCard& card = smart.matchCard[static_cast<std::size_t>(i)];
            if (!card.isAutoMatch) return {card.type, &card};
        }
        return kNone;
    }
    Pick pick = kNone;
    if (n == 0) {
        if (!smart.noMatchType.empty()) {
            pick = {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                    nullptr};
        }
    } else {
        // Picks at or just above the middle: four cards give index 2 or 3. The cap matters for one
        // or two cards, where n / 2 + 1 would run past the end.
        const int i = std::min(n / 2 + RandomIndex(2), n - 1);
        const ColorCard& card = smart.matchCard[static_cast<std::size_t>(i)];
        pick = {card.type, &card};
    }
    return AntiRepeat(smart, pick);
}

// line is the number of automatic matches from which no further one is handed out on purpose.
Pick SmartDropModel::HandleHighRelief(const Smart& smart, int line) {
    const int n = static_cast<int>(smart.matchCard.size());
    if (_boardAutoMatchCount >= line) {
        for (int i = n - 1; i >= 0; --i) {
            const ColorCard& card = smart.matchCard[static_cast<std::size_t>(i)];
            if (!card.isAutoMatch) return {card.type, &card};
        }
        return kNone;
    }
    // The strongest card is skipped whenever _boardRun is a multiple of 4, such as 0, 4 or 8, and
    // a no-match colour is preferred for that dot.
    if (n >= 1 && _boardRun % 4 != 0) {
        const ColorCard& card = smart.matchCard.back();
        return AntiRepeat(smart, {card.type, &card});
    }
    if (!smart.noMatchType.empty()) {
        return {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                nullptr};
    }
    if (const ColorCard* card = FirstWithoutAutoMatch(smart, nullptr)) return {card->type, card};
    return kNone;
}

// Steps in only if at least two dots were placed, all of one colour, and the pick would repeat it.
// After red, red a red pick is replaced where possible; after red, blue it stands.
Pick SmartDropModel::AntiRepeat(const Smart& smart, Pick pick) {
    if (smartDotTypes.size() < 2) return pick;
    const DotType first = smartDotTypes.front();
    if (!std::all_of(smartDotTypes.begin(), smartDotTypes.end(), [first](DotType t) { return t == first; })) return pick;
    if (pick.first != first) return pick;
    if (smart.noMatchType.size() > 1) {
        return {smart.noMatchType[static_cast<std::size_t>(RandomIndex(static_cast<int>(smart.noMatchType.size())))],
                nullptr};
    }
    if (const ColorCard* card = FirstWithoutAutoMatch(smart, nullptr)) return {card->type, card};
    return pick;
}

// Makes the choice real: it updates the snapshot, the colour lists and the runs, which the cards
// of the next placeholder are built from, then the board through the outlet.
void SmartDropModel::UpdateDotOnBoard(Vector2Int originPos, DotType firstMatchColor, const ColorCard* card) {
    const auto& colours = snap_->boardDotTypes;
    if (colours.empty()) {
        Ostrel::Platform::Log::Error("SmartDrop: the level has no colour dots; placeholder left as it is");
        return;
    }
    DotType c = firstMatchColor;
    if (c == DotType::None) c = colours[static_cast<std::size_t>(RandomIndex(static_cast<int>(colours.size())))];
    const auto found = std::find(colours.begin(), colours.end(), c);
    // A colour outside the level's list has no dot template, so the snapshot takes it but the
    // outlet is not called.
    const int dotIndex = found == colours.end() ? -1 : static_cast<int>(found - colours.begin());
    snap_->type[static_cast<std::size_t>(Idx(originPos))] = c;
    CellPlaced(originPos);
    const int v = Ostrel::Enums::ToInt(c);
    if (v >= 0 && v <= 5) snap_->colors[static_cast<std::size_t>(v)].push_back(originPos);
    smartDotTypes.push_back(c);
    const auto i = static_cast<std::size_t>(Idx(originPos));
    if (rowRun_[i] >= 0) rowTraverses[static_cast<std::size_t>(rowRun_[i])].colors[static_cast<std::size_t>(rowIdx_[i])] = c;
    if (colRun_[i] >= 0)
        columnTraverses[static_cast<std::size_t>(colRun_[i])].colors[static_cast<std::size_t>(colIdx_[i])] = c;
    if (outlet.placeDot && dotIndex >= 0) outlet.placeDot(originPos, c, dotIndex);
    _boardRun += 1;
    // A placed match uses up relief, so the next placeholder may fall to another handler: with 40
    // left, a card of 1.5 points takes 15 and leaves 25, which moves from medium to low.
    if (card) reliefAmount -= 10.0f * card->cardPoint;
    if (totalDotCount < 20) GenerateShiftedColorsForTraverses();
    if (_boardRun == 6) GenerateShiftedColorsForTraverses();
}
