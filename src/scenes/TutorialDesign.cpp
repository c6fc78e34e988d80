#include "scenes/TutorialDesign.h"

namespace Ostrel::Scenes {

using Enums::TutorialType;
using Platform::Vector2;
using Platform::Vector2Int;

namespace {

constexpr Vector2Int kNone{-1, -1};

std::vector<TutorialStepDesign> MakeSteps() {
    // Cells to be set with the lesson levels' starts; finger ends as the
    // lessons point.
    return {
        {TutorialType::Beginning, kNone, kNone, {6.0f, 6.5f}, false},
        {TutorialType::BeginningSec, kNone, kNone, {2.0f, 2.5f}, false},
        {TutorialType::BeginningThirdy, kNone, kNone, {6.0f, 2.5f}, false},
        {TutorialType::RocketTutorial, kNone, kNone, {2.0f, 2.5f}, false},
        {TutorialType::RocketFinger, kNone, kNone, {3.0f, 3.0f}, true},
        {TutorialType::BombTutorial, kNone, kNone, {2.0f, 3.5f}, false},
        {TutorialType::bombFinger, kNone, kNone, {3.0f, 3.0f}, true},
        {TutorialType::BigBombTutorial, kNone, kNone, {4.0f, 3.5f}, false},
        {TutorialType::BigBombFinger, kNone, kNone, {3.0f, 2.0f}, true},
        {TutorialType::SpecialBombTutorial, kNone, kNone, {3.0f, 4.0f}, true},
        {TutorialType::AreaTutorial, kNone, kNone, {6.0f, 5.75f}, true},
        {TutorialType::AreaStarTutorial, kNone, kNone, {6.0f, 5.75f}, true},
        {TutorialType::JokerHammmer, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerHammerSec, kNone, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerShower, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerShowerSec, kNone, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerBrash, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerBrashSec, kNone, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerShuffle, kNone, kNone, {0.0f, 0.0f}, true},
        {TutorialType::JokerShuffleSec, kNone, kNone, {4.0f, 6.0f}, true},
        {TutorialType::JokerSlide, kNone, kNone, {4.0f, 8.5f}, true},
        {TutorialType::JokerSlideSec, kNone, kNone, {4.0f, 8.5f}, false},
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

} // namespace Ostrel::Scenes
