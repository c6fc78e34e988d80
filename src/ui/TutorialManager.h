#pragma once
// TutorialManager: the guided lessons. Level 1's first three slides, the
// special pieces of levels 2 to 5, the five jokers of levels 8, 13, 16, 20
// and 24, and the menu's two lessons (renovating an area, turning the prize
// wheel). A step is an overlay made from its template (pictures and texts,
// the marker as child 0, the finger holder last, whose child 0 carries the
// finger's animator); while it runs only its one or two cells can be
// touched, the mascot takes its lesson pose and the settings button rests.
//
// The board and the joker bar report what the player did: next step,
// restart, close. Nothing is stored: a lesson starts again from the level
// number each time the level starts.
//
// One manager sits in each scene. When its scene goes (a level left, a
// retry, the settings' restart, the menu giving way to a level) it ends
// whatever lesson is running, so nothing it switched off stays off.
//
// Sources: TutorialManager.cpp (set-up, step start, finger, clearing),
// TutorialManager.Steps.cpp (the level table, next, restart, close, the
// joker steps), TutorialManager.Menu.cpp (the menu lessons),
// TutorialManager.Board.cpp (the board's queries and the followed dot).

#include "events/TutorialManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector2Int.h"
#include "platform/tween/Tween.h"
#include "shared/Enums.h"

#include <array>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

namespace Ostrel::UserInterface {

class TutorialManager : public Platform::Component, public TutorialManagerEvents {
public:
    // ---- Lesson state -------------------------------------------------------
    Enums::TutorialType tutorialType = Enums::TutorialType::Null;
    Platform::Ref<Platform::GameObject> canvasTutorialHolder; // the board lessons' layer (scene)
    Platform::Ref<Platform::GameObject> shadowTemplate;       // the shade laid over a lesson (scene)
    Platform::Ref<Platform::GameObject> _shadow;              // the running lesson's shade
    std::vector<Platform::Ref<Platform::GameObject>> tutorialList; // the current overlay first

    // ---- Steps (scene): each step's template and its touchable cells ----------
    using Cell = Platform::Vector2Int;
    using Template = Platform::Ref<Platform::GameObject>;
    Cell moveStepOneSelected{-1, -1};
    Template moveStepOne;
    Cell moveStepSecSelected{-1, -1};
    Template moveStepSec;
    Cell moveStepThirdySelected{-1, -1}, moveStepThirdySelectedSecond{-1, -1};
    Template moveStepThirdy;
    Cell rocketTutorialOneSelected{-1, -1};
    Template rocketTutorialStepOne;
    Cell rocketTutorialSecSelected{-1, -1};
    Template rocketTutorialStepSec;
    Cell bombTutorialOneSelected{-1, -1}, bombTutorialOneSelectedSecond{-1, -1};
    Template bombTutorialStepOne;
    Cell bombTutorialSecSelected{-1, -1};
    Template bombTutorialStepSec;
    Cell bigBombTutorialOneSelected{-1, -1}, bigBombTutorialOneSelectedSecond{-1, -1};
    Template bigBombTutorialStepOne;
    Cell bigBombTutorialSecSelected{-1, -1};
    Template bigBombTutorialStepSec;
    Cell specialBombTutorialSecSelected{-1, -1}, specialBombTutorialSecSelectedSecond{-1, -1};
    Template specialBombTutorial;
    Cell areaTutorialSelected{-1, -1};
    Template areaTutorial;
    Cell areaStarTutorialSelected{-1, -1};
    Template areaStarTutorial;
    Cell hammerTutorialSelected{-1, -1};
    Template hammerTutorial;
    Cell hammerSecTutorialSelected{-1, -1};
    Template hammerSecTutorial;
    Cell showerTutorialSelected{-1, -1};
    Template showerTutorial;
    Cell showerSecTutorialSelected{-1, -1};
    Template showerSecTutorial;
    Cell brashTutorialSelected{-1, -1};
    Template brashTutorial;
    Cell brashSecTutorialSelected{-1, -1};
    Template brashSecTutorial;
    Cell shuffleTutorialSelected{-1, -1};
    Template shuffleTutorial;
    Cell shuffleSecTutorialSelected{-1, -1};
    Template shuffleSecTutorial;
    Cell slideTutorialSelected{-1, -1};
    Template slideTutorial;
    Cell slideSecTutorialSelected{-1, -1};
    Template slideSecTutorial;
    Cell spinTutorialSelected{-1, -1};
    Template spinTutorial;
    Cell spinSecTutorialSelected{-1, -1};
    Template spinSecTutorial;

    // Where each step's finger points (world units) and whether it presses
    // or slides, steps 1 to 24 at [step - 1].
    static constexpr int kStepCount = 24;
    std::array<Platform::Vector2, kStepCount> fingerEnds = DefaultFingerEnds();
    std::array<bool, kStepCount> fingerPress = DefaultFingerPress();

    // ---- The menu's buttons the menu overlays stand on (scene) -----------------
    Platform::Ref<Platform::RectTransform> areaButtonRect;
    Platform::Ref<Platform::RectTransform> spinRect;

    // ---- The scripted new dots (scene: the board's colour templates) -----------
    Template blueDot, redDot, greenDot, orangeDot, purpleDot, yellowDot;

    // ---- Set by code --------------------------------------------------------------
    int sixCounter = 0;     // scripted dots column 6 has had in this lesson
    Cell defVec{-1, -1};    // "no cell"
    Platform::Tween fingerTween; // the finger's current slide move

    // ---- Timings (seconds of game time) ----------------------------------------------
    static constexpr float kFingerDelay = 0.5f;   // step start to the finger
    static constexpr float kStepTail = 2.0f;      // the step routine's end after the finger
    static constexpr float kLiftPause = 0.39f;    // "Up" to the slide move
    static constexpr float kSlideSeconds = 0.9f;  // the slide move
    static constexpr float kRestPause = 0.8f;     // "Down" to the jump back
    static constexpr float kFirstShadeDelay = 0.5f; // level 1's shade back after its first slide
    static constexpr float kMarkerLife = 0.5f;    // step 10's marker under the touched dot
    static constexpr float kLessonDifficulty = 100.0f;

    // ---- Button operations -------------------------------------------------------
    void SetStarAreaTutorial(); // the area button
    void SetEventSecTutorial(); // the prize-wheel button

    // ---- Handlers ---------------------------------------------------------------------
    void SetTutorial(int count);
    void SetEventTutorial(Enums::TutorialType type);
    void CloseTutorial();
    Platform::Ref<Platform::GameObject> SetTutorialNewDot(int index);
    void RestartTutorial();
    void NextTutorial();
    bool SetTutorialBomb() const;
    Enums::TutorialType SetTutorialType() const { return tutorialType; }
    void FollowTargetDot(Platform::Transform* target);
    void SlideTutorialEnd(int level);
    void SetAreaTutorial();
    void GloveEndTutorial();

    // ---- Read from outside (the state dump, tests) ----------------------------------------
    // The cells the running step lets the player touch; none while every
    // dot can be touched.
    const std::vector<Cell>& TouchableCells() const { return touchable_; }
    static std::string_view StepName(Enums::TutorialType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StepFields {
        Cell selected;
        Cell secSelected;
        Template overlay;
        Platform::Vector2 fingerEnd;
        bool press = false;
    };
    static std::array<Platform::Vector2, kStepCount> DefaultFingerEnds();
    static std::array<bool, kStepCount> DefaultFingerPress();
    // The step table's row of one step (its cells as the table gives them).
    StepFields Fields(Enums::TutorialType type) const;

    // Starts a step: the old step's routine and finger stop first.
    void StartStep(Enums::TutorialType type, Cell secSelected);
    void StartStep(Enums::TutorialType type);
    Platform::Routine StepRoutine(Enums::TutorialType type, Cell selected, Cell secSelected, Template overlayTemplate,
                                  Platform::Vector2 fingerEnd, bool press);
    void FingerAnim(Platform::GameObject* overlay, Platform::Vector2 target, bool press);
    Platform::Routine SlideLoop(Platform::Ref<Platform::Transform> holder, Platform::Vector2 target);
    Platform::Routine ShowShadowLater();
    // A step shown while the board still puts a slide back: the pieces know
    // their cells again only once it rests, so the limit is laid again then.
    Platform::Routine LimitTouchWhenRested(Cell selected, Cell secSelected);
    Platform::Routine DropMarkerLater(Platform::Ref<Platform::GameObject> marker);
    // Stops the finger's move and loop and the tweens on the first overlay's holder.
    void StopFinger();
    // Every overlay destroyed, with what it left under touched dots.
    void DestroyOverlays();
    void NewShadow();
    void DestroyShadow();
    void ShowShadow(bool on);
    void SetLayer(bool on);
    void JokerHandOver();
    void EndLesson();
    // Whatever a lesson left: overlays, shade, finger, timers, the touch
    // limits, the mascot's pose, the settings button; the step back to Null.
    void ClearLesson();
    static Platform::GameObject* FingerHolder(Platform::GameObject* overlay);
    void PlaceOn(Platform::GameObject* overlay, Platform::RectTransform* rect) const;
    // The raises that go out only when someone listens.
    void LimitTouch(Cell selected, Cell secSelected);
    void FreeTouch();
    static void MascotLessonPose(bool normal);
    static void SetDifficulty();

    Platform::RoutineHandle stepRoutine_;
    Platform::RoutineHandle fingerLoop_;
    Platform::RoutineHandle touchLimit_;
    Platform::RoutineHandle shadowShow_; // level 1's delayed shade
    Platform::RoutineHandle markerDrop_; // step 10's marker removal
    std::vector<Platform::Ref<Platform::GameObject>> movedMarkers_; // markers under touched dots
    Platform::Ref<Platform::GameObject> markerOwner_;               // the overlay whose marker went
    std::vector<Cell> touchable_;
};

} // namespace Ostrel::UserInterface
