#include "scenes/TutorialDesign.h"

#include <cmath>

namespace Ostrel::Scenes {

using Enums::TutorialType;
using Platform::Vector2;
using Platform::Vector2Int;

namespace {

constexpr Vector2Int kNone{-1, -1};
constexpr Vector2Int kJokerCell{4, 6};

std::vector<TutorialStepDesign> MakeSteps() {
    // The board cells belong to the lesson levels' fixed starts (levels 1 to
    // 5) and to the joker levels' lesson cell; a test plays each slide and
    // press on its level file. A slide's finger end lies half a cell above
    // the cell the pressed dot must reach; a press points at its cell. The
    // first step of a joker lesson points at the joker bar, so no dot can be
    // touched until the joker is chosen; the menu lessons touch no cell.
    return {
        // Level 1: row 6 three right, column 2 three down, row 2 two right.
        {TutorialType::Beginning, {3, 6}, kNone, {6.0f, 6.5f}, false},
        {TutorialType::BeginningSec, {2, 5}, kNone, {2.0f, 2.5f}, false},
        {TutorialType::BeginningThirdy, {4, 2}, {1, 2}, {6.0f, 2.5f}, false},
        // Level 2: row 2 one left leaves a rocket at (3, 3).
        {TutorialType::RocketTutorial, {3, 2}, kNone, {2.0f, 2.5f}, false},
        {TutorialType::RocketFinger, {3, 3}, kNone, {3.0f, 3.0f}, true},
        // Level 3: column 2 (between two boxes) one down; the bomb comes to
        // rest where the dragged dot stopped. The second cell is where a
        // slide that falls short leaves its special piece, so the press
        // step still finds one.
        {TutorialType::BombTutorial, {2, 4}, {2, 2}, {2.0f, 3.5f}, false},
        {TutorialType::bombFinger, {2, 3}, kNone, {2.0f, 3.0f}, true},
        // Level 4: column 4 (under a box) two up leaves a big bomb at (3, 2).
        {TutorialType::BigBombTutorial, {4, 1}, {4, 0}, {4.0f, 3.5f}, false},
        {TutorialType::BigBombFinger, {3, 2}, kNone, {3.0f, 2.0f}, true},
        // Level 5: a big bomb and a rocket side by side.
        {TutorialType::SpecialBombTutorial, {3, 4}, {2, 4}, {3.0f, 4.0f}, true},
        {TutorialType::AreaTutorial, kNone, kNone, {6.0f, 5.75f}, true},
        {TutorialType::AreaStarTutorial, kNone, kNone, {6.0f, 5.75f}, true},
        // The joker levels: the joker acts on the dot at (4, 6); the glove
        // slides it up to (4, 8).
        {TutorialType::JokerHammmer, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerHammerSec, kJokerCell, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerShower, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerShowerSec, kJokerCell, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerBrash, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerBrashSec, kJokerCell, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerShuffle, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerShuffleSec, kJokerCell, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerSlide, kNone, kNone, {4.0f, 8.5f}, true},
        {TutorialType::JokerSlideSec, kJokerCell, kNone, {4.0f, 8.5f}, false},
        {TutorialType::TutorialSpin, kNone, kNone, {6.0f, 5.75f}, true},
        {TutorialType::TutorialSpinSec, kNone, kNone, {6.0f, 5.75f}, true},
    };
}

} // namespace

const std::vector<TutorialStepDesign>& TutorialDesign::Steps() {
    static const std::vector<TutorialStepDesign> steps = MakeSteps();
    return steps;
}

const TutorialStepDesign& TutorialDesign::Step(TutorialType type) {
    static const TutorialStepDesign none;
    const int index = static_cast<int>(type) - 1;
    const auto& steps = Steps();
    if (index < 0 || index >= static_cast<int>(steps.size())) return none;
    return steps[static_cast<std::size_t>(index)];
}

Vector2Int TutorialDesign::FingerCell(const TutorialStepDesign& step) {
    // Half a cell above a slide's cell, on a press's own cell: both round
    // down to the cell.
    return {static_cast<int>(std::lround(step.fingerEnd.x)), static_cast<int>(std::floor(step.fingerEnd.y))};
}

} // namespace Ostrel::Scenes

