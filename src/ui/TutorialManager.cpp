/*
 * Runs one lesson step at a time for the board, joker and menu lessons. Events reach the handlers
 * attached in OnEnable; these call StartStep, whose routine sets tutorialType, limits the touch,
 * clones the step's overlay and, after a pause, starts the finger. The overlay list, the shade,
 * the touchable cells and the coroutine handles are shared by all steps, so a running coroutine is
 * stopped before its handle is reused. The finger must be stopped before the overlays are
 * destroyed, since it is found through them. ClearLesson undoes all of this and runs at a level
 * start and when the component is disabled.
 */
#include "ui/TutorialManager.h"

#include "events/BoardEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/ScreenToCanvasEvents.h"
#include "events/SmartDropEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::UserInterface {
using namespace Platform;
using Enums::TutorialType;

namespace {
// In these steps the player picks the joker itself, and FingerAnim shows no finger for them.
bool IsJokerChoice(TutorialType type) {
    return type == TutorialType::JokerHammmer || type == TutorialType::JokerShower ||
           type == TutorialType::JokerBrash || type == TutorialType::JokerShuffle || type == TutorialType::JokerSlide;
}
// The main menu's buttons may be locked during these steps, so OnDisable unlocks them if one is
// running.
bool IsMenuStep(TutorialType type) {
    return type == TutorialType::AreaTutorial || type == TutorialType::AreaStarTutorial ||
           type == TutorialType::TutorialSpin || type == TutorialType::TutorialSpinSec;
}
} // namespace

// ===== Set-up =====

void TutorialManager::OnEnable() {
    // Each attach has its detach in OnDisable with the same method; a new event needs both.
    onTutorial.attach(this, &TutorialManager::SetTutorial);
    OnEventTutorial.attach(this, &TutorialManager::SetEventTutorial);
    OnCloseTutorial.attach(this, &TutorialManager::CloseTutorial);
    OnTutorialSmartDrop.attach(this, &TutorialManager::SetTutorialNewDot);
    OnRestartTutorial.attach(this, &TutorialManager::RestartTutorial);
    OnNextTutorial.attach(this, &TutorialManager::NextTutorial);
    OnSetTutorialBomb.attach(this, &TutorialManager::SetTutorialBomb);
    OnSetTutorialType.attach(this, &TutorialManager::SetTutorialType);
    OnTutorialFollowTargetDot.attach(this, &TutorialManager::FollowTargetDot);
    OnSlideTutorialEnd.attach(this, &TutorialManager::SlideTutorialEnd);
    OnAreaTutorial.attach(this, &TutorialManager::SetAreaTutorial);
    OnGloveEndTutorial.attach(this, &TutorialManager::GloveEndTutorial);
}

void TutorialManager::OnDisable() {
    onTutorial.detach(this, &TutorialManager::SetTutorial);
    OnEventTutorial.detach(this, &TutorialManager::SetEventTutorial);
    OnCloseTutorial.detach(this, &TutorialManager::CloseTutorial);
    OnTutorialSmartDrop.detach(this, &TutorialManager::SetTutorialNewDot);
    OnRestartTutorial.detach(this, &TutorialManager::RestartTutorial);
    OnNextTutorial.detach(this, &TutorialManager::NextTutorial);
    OnSetTutorialBomb.detach(this, &TutorialManager::SetTutorialBomb);
    OnSetTutorialType.detach(this, &TutorialManager::SetTutorialType);
    OnTutorialFollowTargetDot.detach(this, &TutorialManager::FollowTargetDot);
    OnSlideTutorialEnd.detach(this, &TutorialManager::SlideTutorialEnd);
    OnAreaTutorial.detach(this, &TutorialManager::SetAreaTutorial);
    OnGloveEndTutorial.detach(this, &TutorialManager::GloveEndTutorial);
    // The scene is going (a level left, a retry, a restart, the menu giving
    // way): nothing the lesson switched off may stay off after it.
    const bool menuLesson = IsMenuStep(tutorialType);
    // ClearLesson sets the type to Null, which is why the menu test is made before it.
    ClearLesson();
    if (menuLesson) UIManagerEvents::OnSetMainButtons.raise(true);
}

// World positions the sliding finger moves to, with step n at entry n - 1: step 1 slides to (6,
// 6.5). In a step that presses, the value has no effect, because FingerAnim returns before it
// starts the slide.
std::array<Vector2, TutorialManager::kStepCount> TutorialManager::DefaultFingerEnds() {
    return {{{6, 6.5f}, {2, 2.5f}, {6, 2.5f}, {2, 2.5f}, {3, 3},    {2, 3.5f}, {3, 3},    {4, 3.5f},
             {3, 2},    {3, 4},    {6, 5.75f}, {6, 5.75f}, {0, 0},  {4, 6},    {0, 0},    {4, 6},
             {0, 0},    {4, 6},    {0, 0},    {4, 6},    {4, 8.5f}, {4, 8.5f}, {6, 5.75f}, {6, 5.75f}}};
}

std::array<bool, TutorialManager::kStepCount> TutorialManager::DefaultFingerPress() {
    // Steps 1 to 4, 6, 8 and 22 slide; every other step presses.
    std::array<bool, kStepCount> press{};
    press.fill(true);
    // Step numbers count from 1 and entries from 0, so step 22, JokerSlideSec, clears entry 21.
    for (int step : {1, 2, 3, 4, 6, 8, 22}) press[static_cast<std::size_t>(step - 1)] = false;
    return press;
}

std::string_view TutorialManager::StepName(TutorialType type) {
    // The position in the table is the enum value, so the names must keep the enum's order. Null
    // takes place 0, which makes the table one longer than the step count.
    static constexpr std::array<std::string_view, kStepCount + 1> names{
        "Null",           "Beginning",       "BeginningSec",  "BeginningThirdy",
        "RocketTutorial", "RocketFinger",    "BombTutorial",  "bombFinger",
        "BigBombTutorial", "BigBombFinger",  "SpecialBombTutorial", "AreaTutorial",
        "AreaStarTutorial", "JokerHammmer",  "JokerHammerSec", "JokerShower",
        "JokerShowerSec", "JokerBrash",      "JokerBrashSec", "JokerShuffle",
        "JokerShuffleSec", "JokerSlide",     "JokerSlideSec", "TutorialSpin",
        "TutorialSpinSec"};
    const int index = static_cast<int>(type);
    // kStepCount itself is a valid index, that of the last step. A value outside the enum reads as
    // Null.
    if (index < 0 || index > kStepCount) return "Null";
    return names[static_cast<std::size_t>(index)];
}

// ===== Starting a step =====

void TutorialManager::StartStep(TutorialType type) { StartStep(type, Fields(type).secSelected); }

// The second cell is passed separately so that NextTutorial can replace the one from Fields; the
// rest comes from the table.
void TutorialManager::StartStep(TutorialType type, Cell secSelected) {
    // One step runs at a time: the old one's finger and routine stop first.
    StopFinger();
    StopCoroutine(stepRoutine_);
    const StepFields fields = Fields(type);
    // The routine takes its arguments by value, because it goes on after this call has returned.
    stepRoutine_ = StartCoroutine(
        StepRoutine(type, fields.selected, secSelected, fields.overlay, fields.fingerEnd, fields.press));
}

Routine TutorialManager::StepRoutine(TutorialType type, Cell selected, Cell secSelected, Template overlayTemplate,
                                     Vector2 fingerEnd, bool press) {
    // Set before anything else, since FingerAnim later reads it to decide whether a finger is
    // shown. The part up to the first wait has to be done when StartStep returns: the menu lessons
    // then place the newest overlay on its button.
    tutorialType = type;
    LimitTouch(selected, secSelected);
    // A wait left from the step before would otherwise bring back that step's cells.
    StopCoroutine(touchLimit_);
    touchLimit_ = {};
    // While the board is still in play the limit just set is renewed once play has stopped.
    if (Board::BoardEvents::OnGameType.raise() == Enums::GameType::Play) {
        touchLimit_ = StartCoroutine(LimitTouchWhenRested(selected, secSelected));
    }
    MascotLessonPose(false);
    UIManagerEvents::OnSettingsButtonInteractable.raise(false);
    Ref<GameObject> overlay;
    if (overlayTemplate) {
        // The copy goes under the template's own parent, so it appears on the same layer.
        Transform* layer = overlayTemplate->transform()->parent();
        overlay = Instantiate(overlayTemplate.get(), layer);
        overlay->SetActive(true);
        Transform* root = overlay->transform();
        const int last = root->childCount() - 1;
        // The last child is the finger holder and stays hidden until FingerAnim: of three
        // children, 0 and 1 show and 2 waits.
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(i != last);
        // Listed before the pause, so that a close during the pause finds the overlay and destroys
        // it.
        tutorialList.push_back(overlay);
    }
    co_await WaitForSeconds{kFingerDelay};
    // An overlay closed meanwhile shows no finger.
    if (overlay && !overlay->isDestroyRequested()) FingerAnim(overlay.get(), fingerEnd, press);
    co_await WaitForSeconds{kStepTail};
}

Routine TutorialManager::LimitTouchWhenRested(Cell selected, Cell secSelected) {
    const auto busy = [] { return Board::BoardEvents::OnGameType.raise() == Enums::GameType::Play; };
    co_await WaitWhile{busy};
    // Empty when the step has no cell of its own; then there is no limit to renew.
    if (touchable_.empty()) co_return;
    // Every dot touchable for a moment, then all but the step's again.
    if (Board::BoardEvents::OnDotColliderEnableded.hasHandlers()) Board::BoardEvents::OnDotColliderEnableded.raise();
    LimitTouch(selected, secSelected);
}

// By convention the finger holder is the overlay's last child. The result is null for a missing or
// childless overlay, and callers test for it.
GameObject* TutorialManager::FingerHolder(GameObject* overlay) {
    if (!overlay || overlay->transform()->childCount() == 0) return nullptr;
    Transform* root = overlay->transform();
    return root->GetChild(root->childCount() - 1)->gameObject();
}

void TutorialManager::FingerAnim(GameObject* overlay, Vector2 target, bool press) {
    if (IsJokerChoice(tutorialType)) return;
    GameObject* holder = FingerHolder(overlay);
    if (!holder) return;
    holder->SetActive(true);
    Animator* animator = nullptr;
    // The animator sits on the holder's first child, so the holder can be moved while the child
    // plays its own animation.
    if (holder->transform()->childCount() > 0) {
        animator = holder->transform()->GetChild(0)->gameObject()->GetComponent<Animator>();
    }
    if (animator) animator->setEnabled(true);
    // A press needs one trigger and no loop; the holder stays where the overlay has it.
    if (press) {
        if (animator) animator->SetTrigger("Press");
        return;
    }
    // The loop gets a Ref, as the holder can be destroyed while the loop waits.
    StopCoroutine(fingerLoop_);
    fingerLoop_ = StartCoroutine(SlideLoop(Ref<Transform>(holder->transform()), target));
}

Routine TutorialManager::SlideLoop(Ref<Transform> holder, Vector2 target) {
    // The start place is read once, before the first slide, because each round ends by putting the
    // finger back there.
    const Vector3 p = holder->position();
    // The animator is looked up anew for each trigger, so none is kept across a wait. Capturing
    // holder by reference is sound here, as it lives in the same coroutine frame as the lambdas.
    const auto animator = [&holder]() -> Animator* {
        if (!holder || holder->childCount() == 0) return nullptr;
        return holder->GetChild(0)->gameObject()->GetComponent<Animator>();
    };
    const auto trigger = [&animator](std::string_view name) {
        if (Animator* a = animator()) a->SetTrigger(name);
    };
    // Endless while its overlay lives; the tutorial stops it with the overlay.
    while (holder && !holder->gameObject()->isDestroyRequested()) {
        trigger("Up");
        co_await WaitForSeconds{kLiftPause};
        // The holder can go during a wait, so it is tested after each one before it is used.
        if (!holder) co_return;
        // Kept in the member so that StopFinger can kill the slide halfway. The wait below uses
        // its own copy, which still means this slide if the member is given another.
        fingerTween = Tween::Move(holder.get(), Vector3{target.x, target.y, 0.0f}, kSlideSeconds);
        trigger("Slide");
        const Tween move = fingerTween;
        const auto moving = [move] { return move.IsActive(); };
        co_await WaitWhile{moving};
        if (!holder) co_return;
        trigger("Down");
        co_await WaitForSeconds{kRestPause};
        if (!holder) co_return;
        holder->setPosition(Vector3{p.x, p.y, 0.0f});
    }
}

void TutorialManager::StopFinger() {
    // Both are needed: stopping the loop alone would leave the tween moving the holder, and
    // killing the tween alone would let the loop start another.
    fingerTween.Kill();
    StopCoroutine(fingerLoop_);
    fingerLoop_ = {};
    // Also ends tweens on the holder that fingerTween does not hold. This works only while the
    // overlay is still listed.
    if (!tutorialList.empty()) {
        if (GameObject* holder = FingerHolder(tutorialList.front().get())) Tween::KillTarget(holder->transform());
    }
}

// ===== Overlays, shade and layer =====

void TutorialManager::DestroyOverlays() {
    for (const Ref<GameObject>& overlay : tutorialList) {
        if (overlay) Destroy(overlay.get());
    }
    tutorialList.clear();
    // A marker that went under a touched dot belongs to its overlay.
    StopCoroutine(markerDrop_);
    markerDrop_ = {};
    for (const Ref<GameObject>& marker : movedMarkers_) {
        if (marker) Destroy(marker.get());
    }
    movedMarkers_.clear();
    // With no owner set, the next overlay can give its marker.
    markerOwner_ = nullptr;
}

void TutorialManager::NewShadow() {
    // A lesson that starts takes away whatever shade an earlier one left.
    DestroyShadow();
    // Without a template _shadow stays null, and the lesson runs without a shade.
    if (!shadowTemplate) return;
    _shadow = Instantiate(shadowTemplate.get(), shadowTemplate->transform()->parent());
    _shadow->SetActive(true);
    // Under the overlays made after it, over everything made before.
    _shadow->transform()->SetAsFirstSibling();
}

void TutorialManager::DestroyShadow() {
    // A delayed show left waiting would otherwise act on the next lesson's shade.
    StopCoroutine(shadowShow_);
    shadowShow_ = {};
    if (_shadow) Destroy(_shadow.get());
    // Cleared at once, so that the tests of _shadow elsewhere stop seeing the old shade.
    _shadow = nullptr;
}

void TutorialManager::ShowShadow(bool on) {
    if (_shadow) _shadow->SetActive(on);
}

Routine TutorialManager::ShowShadowLater() {
    co_await WaitForSeconds{kFirstShadeDelay};
    ShowShadow(true);
}

void TutorialManager::SetLayer(bool on) {
    if (canvasTutorialHolder) canvasTutorialHolder->SetActive(on);
}

void TutorialManager::PlaceOn(GameObject* overlay, RectTransform* rect) const {
    if (!overlay || !rect) return;
    Canvas* canvas = overlay->GetComponentInParent<Canvas>();
    // On a world-space canvas the button's screen place has to be converted first. An overlay with
    // no canvas above it is treated like a screen layer.
    if (canvas && canvas->isWorldSpace()) {
        overlay->transform()->setPosition(ScreenToCanvasEvents::OnConvertSceneToCanvas.raise(rect));
    } else {
        // A screen layer shares the button's screen: its pivot is the place.
        overlay->transform()->setPosition(rect->transform()->position());
    }
}

void TutorialManager::ClearLesson() {
    // The routine stops first, so it cannot start a finger during the clean-up. The type is set to
    // Null last. The main menu's buttons are not touched here; callers that locked them give them
    // back.
    StopCoroutine(stepRoutine_);
    stepRoutine_ = {};
    StopFinger();
    DestroyOverlays();
    DestroyShadow();
    SetLayer(false);
    FreeTouch();
    // Also with no lesson running: the mascot may have been hidden when a
    // lesson of an earlier scene ended, and kept its lesson pose.
    MascotLessonPose(true);
    UIManagerEvents::OnSettingsButtonInteractable.raise(true);
    tutorialType = TutorialType::Null;
}

// ===== Raises to others =====

void TutorialManager::LimitTouch(Cell selected, Cell secSelected) {
    // Holds the step's real cells: a cell paired with defVec gives one entry, two defVec give
    // none. The event still gets both values as they are.
    touchable_.clear();
    if (selected != defVec) touchable_.push_back(selected);
    if (secSelected != defVec) touchable_.push_back(secSelected);
    if (Board::BoardEvents::OnDotColliderDisableded.hasHandlers()) {
        Board::BoardEvents::OnDotColliderDisableded.raise(selected, secSelected);
    }
}

void TutorialManager::FreeTouch() {
    // The pending wait is stopped before the dots are freed; otherwise it could limit them again
    // afterwards.
    StopCoroutine(touchLimit_);
    touchLimit_ = {};
    touchable_.clear();
    if (Board::BoardEvents::OnDotColliderEnableded.hasHandlers()) Board::BoardEvents::OnDotColliderEnableded.raise();
}

// False puts the mascot in its lesson pose and true takes it out again; with no listener the call
// does nothing.
void TutorialManager::MascotLessonPose(bool normal) {
    if (DuckControllerEvents::OnSetDuckTutorialdisplay.hasHandlers()) {
        DuckControllerEvents::OnSetDuckTutorialdisplay.raise(normal);
    }
}

void TutorialManager::SetDifficulty() { SmartDropEvents::OnSetDifficultyDecision.raise(kLessonDifficulty); }

} // namespace Ostrel::UserInterface
