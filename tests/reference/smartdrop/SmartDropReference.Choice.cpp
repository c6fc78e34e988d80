// The colour choice of a placeholder and the placing of the new dot.

#include "reference/smartdrop/SmartDropReference.h"

#include <algorithm>
#include <cmath>

using Ostrel::Enums::DotType;
using Ostrel::Platform::Vector2Int;

// Chooses the colour for the most recently categorised placeholder and puts it on the board. The
// dot count, the level or the band of reliefAmount selects one handler, which returns a Pick: a
// colour and a pointer to its match card, or null when no match is meant. UpdateDotOnBoard then
// places the colour, and a Match is recorded only for a pick with a card. Placements feed later
// choices: they lower the relief by the card's points, extend the history AntiRepeat reads, and
// advance _boardRun, which steers HandleHighRelief and the next scan of moves.
void SmartDropReference::ChooseColorForSmartMatch() {
    // 1.
    CategorizeChartInSmart();
    const Smart& s = smarts.back();
    Pick pick{DotType::None, nullptr};
    // 2. - 4.
    if (totalDotCount < 20 && potentials.empty()) {
        pick = HandleOnlyPossibleMatchRelief(s);
    } else if (snap_->level <= 20) {
        pick = HandleTutorialLevelRelief(s);
    } else {
        const float r = reliefAmount;
        // NaN fails every comparison below, so without this test it would reach the last branch
        // and be handled like a relief of 75 or more.
        if (std::isnan(r)) {
            pick = {DotType::None, nullptr};
        } else if (r <= 0.0f) {
            pick = HandleNegativeRelief(s);
        } else if (r <= 30.0f) {
            pick = HandleLowRelief(s);
        } else if (r < 50.0f) {
            pick = HandleMediumRelief(s);
        } else if (r < 75.0f) {
            pick = HandleHighRelief(s, 3);
        } else {
            pick = HandleHighRelief(s, 4);
        }
    }
    // 5.
    UpdateDotOnBoard(s.originPos, pick.first, pick.second);
    // 6.
    if (pick.second) {
        Match match;
        match.init = s.originPos;
        match.color = pick.first;
        match.point = pick.second->cardPoint;
        if (!pick.second->smartMatches.empty()) match.neighbors = pick.second->smartMatches[0].neighbors;
        // This runs after UpdateDotOnBoard, so the types are read from a board that already holds
        // the new dot.
        for (const Vector2Int c : match.neighbors) match.types.push_back(snap_->type[At(c)]);
        matches.push_back(match);
    }
}

SmartDropReference::Pick SmartDropReference::RandomNoMatch(const Smart& s) {
    // Callers check that noMatchType has entries, because the drawn index is used without a test.
    // The null card leaves the relief as it is and records no Match.
    const int i = RandomIndex(static_cast<int>(s.noMatchType.size()));
    return {s.noMatchType[static_cast<std::size_t>(i)], nullptr};
}

// The result points into s.matchCard, so it holds only as long as that list is left alone.
const ColorCard* SmartDropReference::FirstWithoutAutoMatch(const Smart& s) {
    for (const ColorCard& card : s.matchCard) {
        if (!card.isAutoMatch) return &card;
    }
    return nullptr;
}

SmartDropReference::Pick SmartDropReference::HandleOnlyPossibleMatchRelief(const Smart& s) {
    // 1.
    if (s.matchCard.empty()) {
        if (s.noMatchType.empty()) return {DotType::None, nullptr};
        return RandomNoMatch(s);
    }
    // 2.
    std::vector<const ColorCard*> possible;
    // Automatic matches are kept out of this draw and get their turn only when no other card
    // exists.
    for (const ColorCard& card : s.matchCard) {
        if (!card.isAutoMatch) possible.push_back(&card);
    }
    if (!possible.empty()) {
        const ColorCard* card = possible[static_cast<std::size_t>(RandomIndex(static_cast<int>(possible.size())))];
        return {card->type, card};
    }
    // 3.
    std::vector<const ColorCard*> automatic;
    for (const ColorCard& card : s.matchCard) {
        if (card.isAutoMatch) automatic.push_back(&card);
    }
    if (!automatic.empty()) {
        const ColorCard* card = automatic[static_cast<std::size_t>(RandomIndex(static_cast<int>(automatic.size())))];
        return {card->type, card};
    }
    // 4.
    return {DotType::None, nullptr};
}

SmartDropReference::Pick SmartDropReference::HandleTutorialLevelRelief(const Smart& s) {
    std::vector<Pick> candidates;
    // Cards and colours without a match share one pool: two usable cards and three such colours
    // give one draw over five entries, two of them matches.
    for (const ColorCard& card : s.matchCard) {
        if (!card.isAutoMatch) candidates.push_back({card.type, &card});
    }
    for (const DotType t : s.noMatchType) candidates.push_back({t, nullptr});
    if (candidates.empty()) return {DotType::None, nullptr};
    return candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))];
}

SmartDropReference::Pick SmartDropReference::HandleNegativeRelief(const Smart& s) {
    if (!s.noMatchType.empty()) return RandomNoMatch(s);
    if (const ColorCard* card = FirstWithoutAutoMatch(s)) return {card->type, card};
    return {DotType::None, nullptr};
}

SmartDropReference::Pick SmartDropReference::HandleLowRelief(const Smart& s) {
    Pick pick{DotType::None, nullptr};
    const int n = static_cast<int>(s.matchCard.size());
    if (n == 0) {
        // 1.
        if (!s.noMatchType.empty()) pick = RandomNoMatch(s);
    } else {
        // 2.
        bool allZero = true;
        for (const ColorCard& card : s.matchCard) allZero = allZero && card.cardPoint == 0.0f;
        // Points that are all zero give no ground for preferring a card, so one is drawn; a single
        // non-zero value makes the front card win.
        const ColorCard& card = allZero ? s.matchCard[static_cast<std::size_t>(RandomIndex(n))] : s.matchCard[0];
        pick = {card.type, &card};
    }
    // 3.
    return AntiRepeat(s, pick);
}

SmartDropReference::Pick SmartDropReference::HandleMediumRelief(const Smart& s) {
    const int n = static_cast<int>(s.matchCard.size());
    // 1.
    if (_boardAutoMatchCount > 1) {
        // The search runs from the back of the list. If every card is automatic the pick is None,
        // which UpdateDotOnBoard turns into a random colour of the level.
        for (int i = n - 1; i >= 0; --i) {
            const ColorCard& card = s.matchCard[static_cast<std::size_t>(i)];
            if (!card.isAutoMatch) return {card.type, &card};
        }
        return {DotType::None, nullptr};
    }
    Pick pick{DotType::None, nullptr};
    if (n == 0) {
        // 2.
        if (!s.noMatchType.empty()) pick = RandomNoMatch(s);
    } else {
        // 3.
        const int i = std::min(n / 2 + RandomIndex(2), n - 1);
        // With five cards the index is 2 or 3; with one card the draw may give 1, which the
        // minimum cuts back to 0.
        const ColorCard& card = s.matchCard[static_cast<std::size_t>(i)];
        pick = {card.type, &card};
    }
    // 4.
    return AntiRepeat(s, pick);
}

SmartDropReference::Pick SmartDropReference::HandleHighRelief(const Smart& s, int line) {
    const int n = static_cast<int>(s.matchCard.size());
    // 1.
    if (_boardAutoMatchCount >= line) {
        for (int i = n - 1; i >= 0; --i) {
            const ColorCard& card = s.matchCard[static_cast<std::size_t>(i)];
            if (!card.isAutoMatch) return {card.type, &card};
        }
        return {DotType::None, nullptr};
    }
    // 2.
    if (n >= 1 && _boardRun % 4 != 0) {
        // A scan sets _boardRun to 1 and each placement adds 1, so at 4 this step is passed over
        // and a colour without a match is preferred.
        const ColorCard& card = s.matchCard[static_cast<std::size_t>(n - 1)];
        return AntiRepeat(s, {card.type, &card});
    }
    // 3.
    if (!s.noMatchType.empty()) return RandomNoMatch(s);
    if (const ColorCard* card = FirstWithoutAutoMatch(s)) return {card->type, card};
    return {DotType::None, nullptr};
}

SmartDropReference::Pick SmartDropReference::AntiRepeat(const Smart& s, Pick pick) {
    if (smartDotTypes.size() < 2) return pick;
    for (const DotType t : smartDotTypes) {
        // Only a history of a single colour counts as a repeat: after A, A a pick of A is
        // replaced, while A, B lets any pick through.
        if (t != smartDotTypes[0]) return pick;
    }
    if (pick.first != smartDotTypes[0]) return pick;
    if (s.noMatchType.size() > 1) return RandomNoMatch(s);
    if (const ColorCard* card = FirstWithoutAutoMatch(s)) return {card->type, card};
    return pick;
}

// Updates every copy of the cell before the outlet is told and before a new scan can read them. A
// card with 1.5 points takes 15 off the relief, so 40 becomes 25 and the next choice moves from
// the medium to the low band.
void SmartDropReference::UpdateDotOnBoard(Vector2Int originPos, DotType firstMatchColor, const ColorCard* card) {
    const std::vector<DotType>& colours = snap_->boardDotTypes;
    // A level without colour dots has nothing to place: the placeholder stays.
    if (colours.empty()) return;
    // 1.
    DotType c = firstMatchColor;
    if (c == DotType::None) c = colours[static_cast<std::size_t>(RandomIndex(static_cast<int>(colours.size())))];
    // 2.
    int i = -1;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        if (colours[k] == c) {
            i = static_cast<int>(k);
            break;
        }
    }
    // 3.
    snap_->type[At(originPos)] = c;
    const int v = Ostrel::Enums::ToInt(c);
    // The enum value doubles as the index of the colour's position list, hence the range test.
    if (v >= 0 && v <= 5) snap_->colors[static_cast<std::size_t>(v)].push_back(originPos);
    smartDotTypes.push_back(c);
    // 4.
    for (auto* runs : {&rowTraverses, &columnTraverses}) {
        const int r = RunIndexHolding(*runs, originPos);
        if (r < 0) continue;
        Traverse& run = (*runs)[static_cast<std::size_t>(r)];
        for (std::size_t j = 0; j < run.positions.size(); ++j) {
            // The runs keep their own colours; left stale, the next rotations would still move the
            // placeholder's old value.
            if (run.positions[j] == originPos) run.colors[j] = c;
        }
    }
    // 5.
    if (outlet.placeDot && i >= 0) outlet.placeDot(originPos, c, i);
    // 6.
    _boardRun += 1;
    // 7.
    if (card) reliefAmount -= 10.0f * card->cardPoint;
    // 8.
    if (totalDotCount < 20) GenerateShiftedColorsForTraverses();
    // The scan above resets _boardRun to 1, so one call never scans twice. On larger boards this
    // fires on the fifth placement after a scan, as the count goes from 1 to 6.
    if (_boardRun == 6) GenerateShiftedColorsForTraverses();
}
