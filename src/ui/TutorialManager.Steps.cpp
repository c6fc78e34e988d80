// The board lessons: which lesson a level starts, what each step leads to,
// a step shown again, a step closed, and the joker lessons' hand-overs.

#include "ui/TutorialManager.h"

#include "events/BoardEvents.h"
#include "events/JokerManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Ostrel::UserInterface {
using namespace Platform;
using Enums::TutorialType;

// Gathers what a step needs: its one or two touchable cells, its overlay template and its finger
// data. defVec stands for no cell, and LimitTouch leaves it out of the touchable list.
TutorialManager::StepFields TutorialManager::Fields(TutorialType type) const {
    StepFields f;
    switch (type) {
        case TutorialType::Beginning: f = {moveStepOneSelected, defVec, moveStepOne}; break;
        case TutorialType::BeginningSec: f = {moveStepSecSelected, defVec, moveStepSec}; break;
        case TutorialType::BeginningThirdy:
            f = {moveStepThirdySelected, moveStepThirdySelectedSecond, moveStepThirdy};
            break;
        case TutorialType::RocketTutorial: f = {rocketTutorialOneSelected, defVec, rocketTutorialStepOne}; break;
        case TutorialType::RocketFinger: f = {rocketTutorialSecSelected, defVec, rocketTutorialStepSec}; break;
        case TutorialType::BombTutorial:
            f = {bombTutorialOneSelected, bombTutorialOneSelectedSecond, bombTutorialStepOne};
            break;
        // Shown again, the press step has one cell; reached from its slide
        // step it keeps the slide's second cell (NextTutorial passes it).
        case TutorialType::bombFinger: f = {bombTutorialSecSelected, defVec, bombTutorialStepSec}; break;
        case TutorialType::BigBombTutorial:
            f = {bigBombTutorialOneSelected, bigBombTutorialOneSelectedSecond, bigBombTutorialStepOne};
            break;
        case TutorialType::BigBombFinger: f = {bigBombTutorialSecSelected, defVec, bigBombTutorialStepSec}; break;
        case TutorialType::SpecialBombTutorial:
            f = {specialBombTutorialSecSelected, specialBombTutorialSecSelectedSecond, specialBombTutorial};
            break;
        case TutorialType::AreaTutorial: f = {areaTutorialSelected, defVec, areaTutorial}; break;
        case TutorialType::AreaStarTutorial: f = {areaStarTutorialSelected, defVec, areaStarTutorial}; break;
        case TutorialType::JokerHammmer: f = {hammerTutorialSelected, defVec, hammerTutorial}; break;
        case TutorialType::JokerHammerSec: f = {hammerSecTutorialSelected, defVec, hammerSecTutorial}; break;
        case TutorialType::JokerShower: f = {showerTutorialSelected, defVec, showerTutorial}; break;
        case TutorialType::JokerShowerSec: f = {showerSecTutorialSelected, defVec, showerSecTutorial}; break;
        case TutorialType::JokerBrash: f = {brashTutorialSelected, defVec, brashTutorial}; break;
        case TutorialType::JokerBrashSec: f = {brashSecTutorialSelected, defVec, brashSecTutorial}; break;
        case TutorialType::JokerShuffle: f = {shuffleTutorialSelected, defVec, shuffleTutorial}; break;
        case TutorialType::JokerShuffleSec: f = {shuffleSecTutorialSelected, defVec, shuffleSecTutorial}; break;
        case TutorialType::JokerSlide: f = {slideTutorialSelected, defVec, slideTutorial}; break;
        case TutorialType::JokerSlideSec: f = {slideSecTutorialSelected, defVec, slideSecTutorial}; break;
        case TutorialType::TutorialSpin: f = {spinTutorialSelected, defVec, spinTutorial}; break;
        case TutorialType::TutorialSpinSec: f = {spinSecTutorialSelected, defVec, spinSecTutorial}; break;
        case TutorialType::Null: return {defVec, defVec, nullptr};
    }
    // The finger tables have no entry for Null, so a step's entry is its number less one:
    // RocketFinger is step 5 and reads entry 4. The one size test covers both tables, so they must
    // stay equally long.
    const auto index = static_cast<std::size_t>(static_cast<int>(type) - 1);
    if (index < fingerEnds.size()) {
        f.fingerEnd = fingerEnds[index];
        f.press = fingerPress[index];
    }
    return f;
}

// ===== Lesson start by level =====

void TutorialManager::SetTutorial(int count) {
    // A level start first takes away whatever a lesson before it left.
    ClearLesson();
    // The level number picks the lesson's first step, and a set joker name marks the lesson as a
    // joker lesson. A level without a lesson leaves through the default case with the layer off.
    TutorialType first = TutorialType::Null;
    const char* joker = nullptr;
    switch (count) {
        case 0: first = TutorialType::Beginning; break;
        case 1: first = TutorialType::RocketTutorial; break;
        case 2: first = TutorialType::BombTutorial; break;
        case 3: first = TutorialType::BigBombTutorial; break;
        case 4: first = TutorialType::SpecialBombTutorial; break;
        case 7: first = TutorialType::JokerHammmer, joker = "Joker Hammer"; break;
        case 12: first = TutorialType::JokerShower, joker = "Joker Shower"; break;
        case 15: first = TutorialType::JokerBrash, joker = "Joker Brash"; break;
        case 19: first = TutorialType::JokerShuffle, joker = "Joker Shuffle"; break;
        case 23: first = TutorialType::JokerSlide, joker = "Joker Slide"; break;
        default:
            tutorialType = TutorialType::Null;
            SetLayer(false);
            return;
    }
    // The scripted dots of column 6 start again from blue; see SetTutorialNewDot.
    if (count == 0) sixCounter = 0;
    if (!joker) {
        // The shade is made before the step, so that the step's overlay is created after it and
        // lies over it.
        SetDifficulty();
        NewShadow();
        SetLayer(true);
        StartStep(first);
        return;
    }
    Log::Warning(joker);
    // From here the layer stays off, as ClearLesson left it, until the hand-over in NextTutorial
    // switches it on. The slide joker also keeps the difficulty it finds, both here and at its
    // hand-over.
    if (first != TutorialType::JokerSlide) SetDifficulty();
    NewShadow();
    Joker::JokerManagerEvents::OnJokerTutorial.raise(first);
    StartStep(first);
}

// ===== Next step =====

void TutorialManager::NextTutorial() {
    // CloseTutorial keeps tutorialType when it closes a board step, and that is what tells this
    // method which step comes next. After EndLesson the type is Null and a further call does
    // nothing.
    if (tutorialType == TutorialType::Null) return;
    if (_shadow) {
        // CloseTutorial hid the shade, so it is shown again for the next step. After the very
        // first step it returns with a delay, and a delayed show still waiting is replaced, not
        // doubled.
        if (tutorialType == TutorialType::Beginning) {
            StopCoroutine(shadowShow_);
            shadowShow_ = StartCoroutine(ShowShadowLater());
        } else {
            ShowShadow(true);
        }
    }
    // Kept as a copy, because StartStep and EndLesson change tutorialType.
    const TutorialType current = tutorialType;
    switch (current) {
        case TutorialType::Beginning:
        case TutorialType::BeginningSec:
        case TutorialType::RocketTutorial:
            SetDifficulty();
            // These steps are followed by their neighbour in the enum: 1 leads to 2, 2 to 3 and 4
            // to 5. Reordering the enum would break this.
            StartStep(static_cast<TutorialType>(static_cast<int>(current) + 1));
            break;
        case TutorialType::BombTutorial:
            SetDifficulty();
            StartStep(TutorialType::bombFinger, bombTutorialOneSelectedSecond);
            break;
        case TutorialType::BigBombTutorial:
            SetDifficulty();
            // As with bombFinger, the slide's second cell stays touchable here, while a restart of
            // BigBombFinger gives it one cell.
            StartStep(TutorialType::BigBombFinger, bigBombTutorialOneSelectedSecond);
            break;
        case TutorialType::JokerHammmer:
            JokerHandOver();
            StartStep(TutorialType::JokerHammerSec);
            break;
        case TutorialType::JokerShower:
        case TutorialType::JokerBrash:
        case TutorialType::JokerShuffle:
            // The hand-over comes first: it frees the touch and aligns the board before the joker
            // side hears of its next step. StartStep then limits the touch again to the new step's
            // cells.
            JokerHandOver();
            Joker::JokerManagerEvents::OnJokerTutorialNextStep.raise(current);
            // The second shuffle step runs without a shade. With _shadow null, later calls to
            // ShowShadow do nothing.
            if (current == TutorialType::JokerShuffle) DestroyShadow();
            StartStep(static_cast<TutorialType>(static_cast<int>(current) + 1));
            break;
        case TutorialType::JokerSlide:
            // The same hand-over as JokerHandOver but without SetDifficulty, and the layer comes
            // on after the joker side has been told.
            StopFinger();
            DestroyOverlays();
            FreeTouch();
            MascotLessonPose(true);
            Board::BoardEvents::OnJokerTutorialAlignBoard.raise(true);
            Joker::JokerManagerEvents::OnJokerTutorialNextStep.raise(TutorialType::JokerSlide);
            SetLayer(true);
            StartStep(TutorialType::JokerSlideSec);
            break;
        case TutorialType::JokerSlideSec:
            // The type is not set to Null here. It stays JokerSlideSec so that RestartTutorial can
            // still lead back to the choice step; GloveEndTutorial ends the lesson.
            StopFinger();
            DestroyOverlays();
            SetLayer(false);
            Board::BoardEvents::OnGloveTutorialSlide.raise();
            MascotLessonPose(true);
            break;
        case TutorialType::RocketFinger:
        case TutorialType::bombFinger:
        case TutorialType::BigBombFinger:
        case TutorialType::SpecialBombTutorial:
        case TutorialType::JokerHammerSec:
        case TutorialType::JokerShowerSec:
        case TutorialType::JokerBrashSec:
        case TutorialType::JokerShuffleSec: EndLesson(); break;
        // Nothing follows these steps from here. The area and spin lessons move on through
        // SetStarAreaTutorial and SetEventSecTutorial, and the shade and layer of the first lesson
        // go in SlideTutorialEnd.
        case TutorialType::BeginningThirdy:
        case TutorialType::AreaTutorial:
        case TutorialType::AreaStarTutorial:
        case TutorialType::TutorialSpin:
        case TutorialType::TutorialSpinSec:
        case TutorialType::Null: break;
    }
}

// StopFinger has to run before DestroyOverlays, because it finds the finger holder through the
// overlay list, which DestroyOverlays empties.
void TutorialManager::JokerHandOver() {
    StopFinger();
    DestroyOverlays();
    FreeTouch();
    MascotLessonPose(true);
    Board::BoardEvents::OnJokerTutorialAlignBoard.raise(true);
    SetLayer(true);
    SetDifficulty();
}

// Overlays and the touch limit are not handled here; CloseTutorial takes them away when the step
// closes, and ClearLesson does so at the next level start.
void TutorialManager::EndLesson() {
    SetDifficulty();
    DestroyShadow();
    SetLayer(false);
    tutorialType = TutorialType::Null;
    MascotLessonPose(true);
}

// ===== Restart and close =====

void TutorialManager::RestartTutorial() {
    if (tutorialType == TutorialType::Null) return;
    // Read before CloseTutorial, which can set the type to Null.
    const TutorialType current = tutorialType;
    CloseTutorial();
    ShowShadow(true);
    const int step = static_cast<int>(current);
    // Steps 1 to 10, the board lessons, start again as they are. Their cells come from Fields, so
    // a press step returns with one cell.
    if (step >= static_cast<int>(TutorialType::Beginning) && step <= static_cast<int>(TutorialType::SpecialBombTutorial)) {
        StartStep(current);
    } else if (current == TutorialType::JokerSlideSec) {
        // The second slide step goes back to the choice of the joker, not to itself. The layer is
        // switched off last, which is how SetTutorial leaves it for a choice step.
        Joker::JokerManagerEvents::OnJokerTutorial.raise(TutorialType::JokerSlide);
        if (OnTutorialMaskClosed.hasHandlers()) OnTutorialMaskClosed.raise();
        StartStep(TutorialType::JokerSlide);
        SetLayer(false);
    }
}

void TutorialManager::CloseTutorial() {
    // With no overlay open the call changes nothing, so a repeated close does no harm to the
    // shade, the touch limit or the type.
    if (tutorialList.empty()) return;
    ShowShadow(false);
    UIManagerEvents::OnSettingsButtonInteractable.raise(true);
    // The finger stops with its overlay, and so does the step's routine.
    StopFinger();
    // The holder is looked up while the list still has its overlay; DestroyOverlays below empties
    // it.
    if (GameObject* holder = FingerHolder(tutorialList.front().get())) holder->SetActive(false);
    StopCoroutine(stepRoutine_);
    stepRoutine_ = {};
    DestroyOverlays();
    FreeTouch();
    if (tutorialType == TutorialType::BeginningThirdy) return; // the mascot keeps its lesson pose
    MascotLessonPose(true);
    // AreaStarTutorial is the last step of its lesson, so its close ends the lesson. Other steps
    // keep their type for NextTutorial and RestartTutorial.
    if (tutorialType == TutorialType::AreaStarTutorial) tutorialType = TutorialType::Null;
}

void TutorialManager::GloveEndTutorial() {
    // The shade is hidden, not destroyed; the next NewShadow or ClearLesson removes it.
    ShowShadow(false);
    StopFinger();
    DestroyOverlays();
    FreeTouch();
    MascotLessonPose(true);
    tutorialType = TutorialType::Null;
    Log::Warning("Null");
}

void TutorialManager::SlideTutorialEnd(int level) {
    // Level 0 holds the lesson whose last step, BeginningThirdy, has no follower in NextTutorial.
    if (level != 0) return;
    DestroyShadow();
    SetLayer(false);
}

} // namespace Ostrel::UserInterface
