// The guided lessons on small hand-made overlays: which lesson a level
// starts, how a step shows (overlay, finger, touch limits, pose, settings
// button), where each step leads, restarts and closes, the scripted new
// dots, the menu lessons, and that nothing a lesson switched off or started
// outlives it.

#include "events/BoardEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/JokerManagerEvents.h"
#include "events/SmartDropEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialMaskFollowDot.h"
#include "ui/TutorialMaskUtilities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::TutorialType;
using Platform::GameObject;
using Platform::Ref;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;
using UserInterface::TutorialManager;
using UserInterface::TutorialManagerEvents;

// Drives a TutorialManager through its static events and a few public calls, then reads its state
// and the events it raises in turn. The fixture builds small overlay templates, a shade, a layer,
// dots and two menu buttons, and its spies record what the manager sends. Spies keep their records
// for a whole test, so tests take a count before an action and compare afterwards. Timed behaviour
// is followed frame by frame at 60 frames a second, and helpers leave out objects already marked
// for destruction. The cell below, {-1, -1}, means that a step has no second cell.
constexpr Vector2Int kNone{-1, -1};
const char* const kTriggers[] = {"Press", "Up", "Slide", "Down"};

// Turns a step number into its enum value. The numbers run in the order of the templates array in
// TutorialRig, starting at 1, and 0 is Null.
TutorialType Step(int n) { return static_cast<TutorialType>(n); }

// A manager with an overlay template for every step (marker, a picture, the
// finger holder with its finger), a shade, the layer, and spies on all it raises.
class TutorialRig : public EngineTest {
protected:
    // Builds the scene in an order that matters: the shade needs its screen as parent, the
    // overlays need the layer, and the dots must exist before dot() can look them up. The layer
    // and the shade start inactive, so a test can tell what the manager switched on.
    TutorialRig() {
        layer = GameObject::Create("Layer");
        layer->SetActive(false);
        screen = GameObject::Create("Screen");
        shade = GameObject::Create("Shade", screen->transform());
        shade->SetActive(false);
        GameObject* object = GameObject::Create("TutorialManager");
        manager = object->AddComponent<TutorialManager>();
        manager->canvasTutorialHolder = layer;
        manager->shadowTemplate = shade;
        // Two cells on the slide steps that have two, one elsewhere.
        manager->moveStepOneSelected = {6, 5};
        manager->moveStepSecSelected = {2, 4};
        manager->moveStepThirdySelected = {6, 3};
        manager->moveStepThirdySelectedSecond = {5, 3};
        manager->rocketTutorialOneSelected = {2, 3};
        manager->rocketTutorialSecSelected = {3, 3};
        manager->bombTutorialOneSelected = {2, 2};
        manager->bombTutorialOneSelectedSecond = {2, 5};
        manager->bombTutorialSecSelected = {3, 3};
        manager->bigBombTutorialOneSelected = {4, 1};
        manager->bigBombTutorialOneSelectedSecond = {4, 5};
        manager->bigBombTutorialSecSelected = {3, 2};
        manager->specialBombTutorialSecSelected = {3, 4};
        manager->specialBombTutorialSecSelectedSecond = {4, 4};
        manager->hammerSecTutorialSelected = {4, 6};
        manager->slideSecTutorialSelected = {4, 6};
        // The order is the step numbering: index k holds the template of step k + 1. Moving an
        // entry would give a step another step's overlay and break the numbers used in the tables
        // below.
        TutorialManager::Template* templates[] = {
            &manager->moveStepOne,          &manager->moveStepSec,          &manager->moveStepThirdy,
            &manager->rocketTutorialStepOne, &manager->rocketTutorialStepSec, &manager->bombTutorialStepOne,
            &manager->bombTutorialStepSec,  &manager->bigBombTutorialStepOne, &manager->bigBombTutorialStepSec,
            &manager->specialBombTutorial,  &manager->areaTutorial,         &manager->areaStarTutorial,
            &manager->hammerTutorial,       &manager->hammerSecTutorial,    &manager->showerTutorial,
            &manager->showerSecTutorial,    &manager->brashTutorial,        &manager->brashSecTutorial,
            &manager->shuffleTutorial,      &manager->shuffleSecTutorial,   &manager->slideTutorial,
            &manager->slideSecTutorial,     &manager->spinTutorial,         &manager->spinSecTutorial};
        // Index 9, the combination lesson, thus receives the overlay named "Step10", a name one
        // test looks for in the log. The array needs at least kStepCount entries.
        for (int k = 0; k < TutorialManager::kStepCount; ++k) *templates[k] = Overlay(k + 1);
        for (const char* colour : {"Blue", "Red", "Green", "Orange", "Purple", "Yellow"}) {
            GameObject* dot = GameObject::Create(colour);
            dot->SetActive(false);
            dots.emplace_back(colour, dot);
        }
        manager->blueDot = dot("Blue");
        manager->redDot = dot("Red");
        manager->greenDot = dot("Green");
        manager->orangeDot = dot("Orange");
        manager->purpleDot = dot("Purple");
        manager->yellowDot = dot("Yellow");
        GameObject* area = GameObject::Create("AreaButton");
        areaButton = area->AddComponent<Platform::RectTransform>();
        // The two buttons stand at clearly different places, so an overlay's position tells which
        // button it was laid on.
        area->transform()->setPosition({800, 300, 0});
        manager->areaButtonRect = areaButton;
        GameObject* spin = GameObject::Create("SpinButton");
        spinButton = spin->AddComponent<Platform::RectTransform>();
        spin->transform()->setPosition({150, 1500, 0});
        manager->spinRect = spinButton;
    }

    // Overlay template of step n: Marker, Picture, FingerHolder > Finger (animator).
    GameObject* Overlay(int n) {
        GameObject* root = GameObject::Create("Step" + std::to_string(n), layer->transform());
        GameObject::Create("Marker", root->transform());
        GameObject::Create("Picture", root->transform());
        // The holder must stay the last child and the finger its first: holderOf takes the child
        // at childCount - 1 and fingerOf takes child 0 of that. Marker and Picture are read as
        // children 0 and 1.
        GameObject* holder = GameObject::Create("FingerHolder", root->transform());
        holder->transform()->setPosition({1, 1, 0});
        GameObject* finger = GameObject::Create("Finger", holder->transform());
        // The controller has the four triggers but no transition that would use one up, so a
        // trigger the manager sets can still be read after the frame.
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->addState("Still", nullptr);
        for (const char* trigger : kTriggers) controller->addTrigger(trigger);
        auto* animator = finger->AddComponent<Platform::Animator>();
        animator->setController(controller);
        // Animator, holder and root start switched off, which lets the tests see that the manager
        // enables each at its time.
        animator->setEnabled(false);
        holder->SetActive(false);
        root->SetActive(false);
        return root;
    }

    // Finds a dot by colour in the list filled by the constructor; an unknown colour gives
    // nullptr.
    GameObject* dot(const std::string& colour) {
        for (auto& [name, object] : dots) {
            if (name == colour) return object;
        }
        return nullptr;
    }
    // An empty reference becomes "none", so that a column without a scripted dot can be compared
    // as text like the others.
    std::string dotName(const Ref<GameObject>& d) { return d ? d->name() : "none"; }

    // The overlay at the front of the manager's list, or nullptr while no step is shown. Fetch it
    // again after a restart, which replaces the overlay.
    GameObject* overlay() const { return manager->tutorialList.empty() ? nullptr : manager->tutorialList.front().get(); }
    static GameObject* holderOf(GameObject* o) {
        return o->transform()->GetChild(o->transform()->childCount() - 1)->gameObject();
    }
    static Platform::Animator* fingerOf(GameObject* o) {
        return holderOf(o)->transform()->GetChild(0)->gameObject()->GetComponent<Platform::Animator>();
    }
    // Counts the shades under the screen, leaving out the template itself. An object whose
    // destruction was requested can still be a child until the frame ends, so it is skipped and
    // the count is right straight after an event.
    int liveShades() const {
        int n = 0;
        for (int i = 0; i < screen->transform()->childCount(); ++i) {
            GameObject* child = screen->transform()->GetChild(i)->gameObject();
            if (child != shade && !child->isDestroyRequested()) ++n;
        }
        return n;
    }
    // The templates are children of the same layer but inactive, so counting active children
    // leaves just the overlays on show.
    int liveOverlays() const {
        int n = 0;
        for (int i = 0; i < layer->transform()->childCount(); ++i) {
            GameObject* child = layer->transform()->GetChild(i)->gameObject();
            if (child->activeSelf() && !child->isDestroyRequested()) ++n;
        }
        return n;
    }

    // The triggers the finger got, with the seconds since `from`, polled each frame.
    struct Fired {
        std::string trigger;
        double at;
    };
    // Watches the finger of one overlay: after each frame it records the triggers that are set and
    // clears them, so one firing is recorded once and a later firing of the same trigger counts
    // anew. Time is the sum of frame lengths, so the first frame's triggers carry 1/60 s.
    std::vector<Fired> pollTriggers(GameObject* o, double seconds) {
        std::vector<Fired> fired;
        const double start = 0.0;
        double t = start;
        // The reference turns empty when the overlay is destroyed during the watch; polling then
        // stops instead of reaching into a gone object.
        Ref<GameObject> watched = o;
        const auto poll = [&] {
            if (!watched) return;
            Platform::Animator* a = fingerOf(watched.get());
            for (const char* name : kTriggers) {
                if (a->IsTriggerSet(name)) {
                    fired.push_back({name, t});
                    a->ResetTrigger(name);
                }
            }
        };
        // Triggers fired before the watch began do not count.
        for (const char* name : kTriggers) fingerOf(o)->ResetTrigger(name);
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just under a whole
        // number loses none: 2.7 s gives 162 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            driver.advance();
            t += 1.0 / 60.0;
            poll();
        }
        return fired;
    }

    TutorialManager* manager = nullptr;
    GameObject* layer = nullptr;
    GameObject* screen = nullptr;
    GameObject* shade = nullptr;
    Platform::RectTransform* areaButton = nullptr;
    Platform::RectTransform* spinButton = nullptr;
    std::vector<std::pair<std::string, GameObject*>> dots;

    // Member initialisers run before the constructor's body, so the spies are already listening
    // when the manager is created.
    EventSpy<Board::BoardEvents::GameDotColliderDisableded> touchLimited{Board::BoardEvents::OnDotColliderDisableded};
    EventSpy<Board::BoardEvents::GameDotColliderEnableded> touchFreed{Board::BoardEvents::OnDotColliderEnableded};
    EventSpy<DuckControllerEvents::GameSetDuckTutorialdisplay> pose{DuckControllerEvents::OnSetDuckTutorialdisplay};
    EventSpy<UserInterface::UIManagerEvents::GametSettingsButtonInteractable> settings{
        UserInterface::UIManagerEvents::OnSettingsButtonInteractable};
    EventSpy<UserInterface::UIManagerEvents::GameSetMainButtons> mainButtons{
        UserInterface::UIManagerEvents::OnSetMainButtons};
    EventSpy<SmartDropEvents::SmartplayerDifficultyDecision> difficulty{SmartDropEvents::OnSetDifficultyDecision};
    EventSpy<Joker::JokerManagerEvents::GameJokerTutorial> jokerLesson{Joker::JokerManagerEvents::OnJokerTutorial};
    EventSpy<Joker::JokerManagerEvents::GameJokerTutorialNextStep> jokerNext{
        Joker::JokerManagerEvents::OnJokerTutorialNextStep};
    EventSpy<Board::BoardEvents::GameJokerTutorialAlignBoard> align{Board::BoardEvents::OnJokerTutorialAlignBoard};
    EventSpy<Board::BoardEvents::GameGloveTutorialSlide> gloveSlide{Board::BoardEvents::OnGloveTutorialSlide};
    // This event asks for an answer: answerWith sets what the manager is told about an open text
    // panel.
    EventSpy<User::UserManagerEvents::GameSetInputPanelOpen> inputPanel{User::UserManagerEvents::OnSetInputPanelOpen};
    EventSpy<TutorialManagerEvents::TutorialMaskClosed> maskClosed{TutorialManagerEvents::OnTutorialMaskClosed};
};

// ===== Which lesson a level starts =====

struct LevelCase {
    // The level index counts from 0, so 0 is level 1.
    int count;
    TutorialType first;
    bool difficulty;
    bool layerOn;
    bool shade;
    // The warning a joker lesson logs at its start. Where it is nullptr, no joker lesson may be
    // announced either.
    const char* log;
};

// One manager runs through all the rows without a close between them, so each start must also
// clear what the row before left. Index 6 follows the combination lesson, for example, and must
// end with the layer off and no shade.
TEST_F(TutorialRig, EachLevelStartsItsLessonOrNone) {
    const LevelCase cases[] = {
        {0, TutorialType::Beginning, true, true, true, nullptr},
        {1, TutorialType::RocketTutorial, true, true, true, nullptr},
        {2, TutorialType::BombTutorial, true, true, true, nullptr},
        {3, TutorialType::BigBombTutorial, true, true, true, nullptr},
        {4, TutorialType::SpecialBombTutorial, true, true, true, nullptr},
        {6, TutorialType::Null, false, false, false, nullptr},
        {7, TutorialType::JokerHammmer, true, false, true, "Joker Hammer"},
        {12, TutorialType::JokerShower, true, false, true, "Joker Shower"},
        {15, TutorialType::JokerBrash, true, false, true, "Joker Brash"},
        {19, TutorialType::JokerShuffle, true, false, true, "Joker Shuffle"},
        {23, TutorialType::JokerSlide, false, false, true, "Joker Slide"},
        {30, TutorialType::Null, false, false, false, nullptr},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.count));
        // The spies carry on counting from row to row, so the counts before the start are kept for
        // comparison, while the log is simply emptied.
        const std::size_t sent = difficulty.count();
        const std::size_t jokers = jokerLesson.count();
        log.clear();
        TutorialManagerEvents::onTutorial.raise(c.count);
        EXPECT_EQ(manager->tutorialType, c.first);
        EXPECT_EQ(difficulty.count() > sent, c.difficulty);
        // The value is read only where a decision is due; in the other rows last() would give an
        // earlier row's call or none.
        if (c.difficulty) EXPECT_FLOAT_EQ(std::get<0>(difficulty.last()), 100.0f);
        EXPECT_EQ(layer->activeSelf(), c.layerOn);
        EXPECT_EQ(liveShades(), c.shade ? 1 : 0);
        if (c.log) {
            EXPECT_EQ(log.count(Platform::LogType::Warning, c.log), 1);
            ASSERT_EQ(jokerLesson.count(), jokers + 1);
            EXPECT_EQ(std::get<0>(jokerLesson.last()), c.first);
        } else {
            EXPECT_EQ(jokerLesson.count(), jokers);
        }
        // Each start shows exactly its own step's overlay.
        EXPECT_EQ(manager->tutorialList.size(), c.first == TutorialType::Null ? 0u : 1u);
        driver.advance();
    }
}

// ===== A step's start =====

TEST_F(TutorialRig, APressStepShowsItsOverlayAtOnceAndItsFingerHalfASecondLater) {
    TutorialManagerEvents::onTutorial.raise(4); // the combination lesson presses
    GameObject* o = overlay();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(o->transform()->GetChild(0)->gameObject()->activeSelf()) << "the marker";
    EXPECT_TRUE(o->transform()->GetChild(1)->gameObject()->activeSelf()) << "the picture";
    EXPECT_FALSE(holderOf(o)->activeSelf()) << "the finger waits";
    ASSERT_EQ(touchLimited.count(), 1u);
    // These are the two cells the constructor gave specialBombTutorialSecSelected and its second.
    EXPECT_EQ(std::get<0>(touchLimited.last()), Vector2Int(3, 4));
    EXPECT_EQ(std::get<1>(touchLimited.last()), Vector2Int(4, 4));
    EXPECT_EQ(manager->TouchableCells().size(), 2u);
    // What an earlier lesson left is put back first, then the step takes over.
    using Flags = std::vector<std::tuple<bool>>;
    EXPECT_EQ(pose.calls(), (Flags{{true}, {false}})) << "the lesson pose";
    EXPECT_EQ(settings.calls(), (Flags{{true}, {false}}));

    // Stops just short of the half second, after 27 frames, to see the finger still hidden.
    driver.advanceSeconds(0.45);
    EXPECT_FALSE(holderOf(o)->activeSelf());
    // The watch starts at 0.45 s, so a Press at 0.5 s is reported at about 0.05. Running on for 3
    // s shows that a press step does not loop. The tolerance of 0.02 is a little more than one
    // frame.
    const auto fired = pollTriggers(o, 3.0);
    EXPECT_TRUE(holderOf(o)->activeSelf());
    EXPECT_TRUE(fingerOf(o)->enabled());
    ASSERT_EQ(fired.size(), 1u) << "Press fires once";
    EXPECT_EQ(fired[0].trigger, "Press");
    EXPECT_NEAR(fired[0].at, 0.05, 0.02);
}

// The frames are polled here by hand, not with pollTriggers, because the holder's position has to
// be read in the same frames as the triggers.
TEST_F(TutorialRig, ASlideStepLoopsTheFingerWithItsTimings) {
    TutorialManagerEvents::onTutorial.raise(0);
    GameObject* o = overlay();
    ASSERT_TRUE(o);
    ASSERT_EQ(touchLimited.count(), 1u);
    EXPECT_EQ(std::get<0>(touchLimited.last()), Vector2Int(6, 5));
    EXPECT_EQ(std::get<1>(touchLimited.last()), kNone) << "one cell";
    const Vector3 start = holderOf(o)->transform()->position();
    std::vector<Fired> fired;
    std::optional<double> arrived, back;
    double t = 0.0;
    // Five seconds hold two full laps of 2.09 s after the first Up at 0.5 s, so the second lap's
    // Slide at 2.98 s is well inside.
    for (int i = 0; i < 60 * 5; ++i) {
        driver.advance();
        t += 1.0 / 60.0;
        Platform::Animator* a = fingerOf(o);
        for (const char* name : kTriggers) {
            if (a->IsTriggerSet(name)) {
                fired.push_back({name, t});
                a->ResetTrigger(name);
            }
        }
        const Vector3 p = holderOf(o)->transform()->position();
        if (!arrived && (p - Vector3{6, 6.5f, 0}).magnitude() < 1e-4f) arrived = t;
        // Looks for the return only after the arrival; otherwise the first frames, when the finger
        // has not yet left its start, would count as the jump back.
        if (arrived && !back && (p - start).magnitude() < 1e-4f) back = t;
    }
    // Up at 0.5 s; 0.39 s later the 0.9 s move starts with Slide; Down when it
    // ends; 0.8 s later the jump back and the next Up.
    ASSERT_GE(fired.size(), 5u);
    const char* order[] = {"Up", "Slide", "Down", "Up", "Slide"};
    const double at[] = {0.5, 0.89, 1.79, 2.59, 2.98};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(fired[static_cast<std::size_t>(k)].trigger, order[k]) << k;
        // The tolerance is just over two frames (0.033 s), which leaves room for each timed part
        // of the loop to end on a whole frame.
        EXPECT_NEAR(fired[static_cast<std::size_t>(k)].at, at[k], 0.035) << k;
    }
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(*arrived, 1.79, 0.035);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, 2.59, 0.035);
    // Reads as an implication: if Slide was the last trigger seen, its move must still be running.
    // After any other trigger, either state of the tween passes.
    EXPECT_TRUE(manager->fingerTween.IsActive() || fired.back().trigger != "Slide");
}

// ===== Where each step leads =====

struct NextCase {
    int step;
    int after;                  // the step afterwards (0: Null)
    bool difficulty;            // 100 sent
    std::optional<int> jokerNext; // JokerManager told this step's hand-over
    bool align;                 // the board aligned for the joker
    bool glove;                 // the glove slide asked
    // Empty means that the step must leave the layer as it found it.
    std::optional<bool> layer;  // the layer afterwards, when it changes
    bool shadeKept;
};

TEST_F(TutorialRig, EveryStepLeadsWhereItShould) {
    // Read the row of step 13 as: it leads to 14, sends 100, tells JokerManager nothing, aligns
    // the board, asks no glove slide, turns the layer on and keeps the shade. A row whose two
    // numbers are equal, such as 3 or 11, stays where it is. A row that ends in 0 also switches
    // the layer off and removes the shade.
    const NextCase cases[] = {
        {1, 2, true, {}, false, false, {}, true},    {2, 3, true, {}, false, false, {}, true},
        {3, 3, false, {}, false, false, {}, true},   {4, 5, true, {}, false, false, {}, true},
        {5, 0, true, {}, false, false, false, false}, {6, 7, true, {}, false, false, {}, true},
        {7, 0, true, {}, false, false, false, false}, {8, 9, true, {}, false, false, {}, true},
        {9, 0, true, {}, false, false, false, false}, {10, 0, true, {}, false, false, false, false},
        {11, 11, false, {}, false, false, {}, true}, {12, 12, false, {}, false, false, {}, true},
        {13, 14, true, {}, true, false, true, true},  {14, 0, true, {}, false, false, false, false},
        {15, 16, true, 15, true, false, true, true},  {16, 0, true, {}, false, false, false, false},
        {17, 18, true, 17, true, false, true, true},  {18, 0, true, {}, false, false, false, false},
        {19, 20, true, 19, true, false, true, false}, {20, 0, true, {}, false, false, false, false},
        {21, 22, false, 21, true, false, true, true}, {22, 22, false, {}, false, true, false, true},
        {23, 23, false, {}, false, false, {}, true}, {24, 24, false, {}, false, false, {}, true},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // The lesson stands at the step with a shade and the layer in the
        // opposite of where the step would leave it.
        TutorialManagerEvents::onTutorial.raise(0);
        // The step is set directly instead of played up to, so each row is judged alone. The
        // overlay on show is still that of the first lesson.
        manager->tutorialType = Step(c.step);
        // Starting from the opposite makes a missing switch visible: step 13 should turn the layer
        // on, so it starts off. Steps that leave it alone start with it on.
        layer->SetActive(c.layer ? !*c.layer : true);
        const bool layerBefore = layer->activeSelf();
        // Taken after the lesson start above, which sends a difficulty decision of its own;
        // counted earlier, that one would make each row look as if it had sent 100.
        const std::size_t sent = difficulty.count(), next = jokerNext.count(), aligned = align.count(),
                          glove = gloveSlide.count();
        TutorialManagerEvents::OnNextTutorial.raise();
        EXPECT_EQ(manager->tutorialType, Step(c.after));
        EXPECT_EQ(difficulty.count() > sent, c.difficulty);
        if (c.jokerNext) {
            ASSERT_EQ(jokerNext.count(), next + 1);
            // JokerManager is given the step being left, not the one reached: step 15 leads to 16
            // but reports 15.
            EXPECT_EQ(std::get<0>(jokerNext.last()), Step(*c.jokerNext));
        } else {
            EXPECT_EQ(jokerNext.count(), next);
        }
        EXPECT_EQ(align.count() > aligned, c.align);
        if (c.align) EXPECT_TRUE(std::get<0>(align.last()));
        EXPECT_EQ(gloveSlide.count() > glove, c.glove);
        EXPECT_EQ(layer->activeSelf(), c.layer ? *c.layer : layerBefore);
        EXPECT_EQ(liveShades(), c.shadeKept ? 1 : 0);
        // Lets a frame pass so that objects marked for destruction are gone before the next row.
        driver.advance();
    }
}

TEST_F(TutorialRig, APressStepReachedFromItsSlideKeepsTwoCellsButShownAgainHasOne) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        TutorialManagerEvents::onTutorial.raise(count);
        // This is the slide step's own second cell, from bombTutorialOneSelectedSecond or
        // bigBombTutorialOneSelectedSecond. The rig sets no second cell for the press steps, which
        // is why the restart below reports kNone.
        const Vector2Int second = count == 2 ? Vector2Int{2, 5} : Vector2Int{4, 5};
        // The close takes the overlay away but keeps the lesson's type, and the next event depends
        // on that type to find the following step.
        TutorialManagerEvents::OnCloseTutorial.raise(); // the match pass
        TutorialManagerEvents::OnNextTutorial.raise();
        EXPECT_EQ(manager->tutorialType, count == 2 ? TutorialType::bombFinger : TutorialType::BigBombFinger);
        EXPECT_EQ(std::get<1>(touchLimited.last()), second);
        TutorialManagerEvents::OnRestartTutorial.raise();
        EXPECT_EQ(manager->tutorialType, count == 2 ? TutorialType::bombFinger : TutorialType::BigBombFinger);
        EXPECT_EQ(std::get<1>(touchLimited.last()), kNone);
        EXPECT_EQ(manager->tutorialList.size(), 1u) << "the old overlay went with the restart";
        driver.advance();
    }
}

TEST_F(TutorialRig, RestartShowsABoardStepAgainAndTakesTheGloveBackToItsChoice) {
    TutorialManagerEvents::onTutorial.raise(2);
    TutorialManagerEvents::OnRestartTutorial.raise();
    EXPECT_EQ(manager->tutorialType, TutorialType::BombTutorial);
    // Unlike the press step, the slide step has a second cell of its own, so showing it again
    // limits touch to both cells as before.
    EXPECT_EQ(std::get<1>(touchLimited.last()), Vector2Int(2, 5));
    EXPECT_EQ(liveShades(), 1);
    EXPECT_TRUE(manager->_shadow->activeSelf()) << "the shade shows again";

    TutorialManagerEvents::onTutorial.raise(23);
    TutorialManagerEvents::OnNextTutorial.raise();
    ASSERT_EQ(manager->tutorialType, TutorialType::JokerSlideSec);
    const std::size_t lessons = jokerLesson.count();
    // The restart goes back one step, from the slide to the choice, and announces the joker lesson
    // a second time so that the choice is open again.
    TutorialManagerEvents::OnRestartTutorial.raise();
    EXPECT_EQ(manager->tutorialType, TutorialType::JokerSlide);
    ASSERT_EQ(jokerLesson.count(), lessons + 1);
    EXPECT_EQ(std::get<0>(jokerLesson.last()), TutorialType::JokerSlide);
    // The count covers the whole test, so the bomb step's restart above closed no mask.
    EXPECT_EQ(maskClosed.count(), 1u);
    EXPECT_FALSE(layer->activeSelf());
    // One second is twice the delay after which a board step shows its finger, so a finger that
    // was wrongly started would be visible by now.
    driver.advanceSeconds(1.0);
    EXPECT_FALSE(holderOf(overlay())->activeSelf()) << "the glove's choice shows no finger";

    // Other steps only close.
    TutorialManagerEvents::onTutorial.raise(7);
    TutorialManagerEvents::OnRestartTutorial.raise();
    // The overlay is gone but the type stays, so the lesson still counts as running and can go on
    // to its next step.
    EXPECT_EQ(manager->tutorialType, TutorialType::JokerHammmer);
    EXPECT_TRUE(manager->tutorialList.empty());
}

TEST_F(TutorialRig, ClosingKeepsTheThirdSlidesPoseAndEndsTheAreaItemStep) {
    TutorialManagerEvents::onTutorial.raise(0);
    // Jumps to the third slide, the step whose close must leave the mascot's pose alone. The
    // counts are taken after this, since the start has already sent poses.
    manager->tutorialType = TutorialType::BeginningThirdy;
    const std::size_t poses = pose.count(), freed = touchFreed.count();
    TutorialManagerEvents::OnCloseTutorial.raise();
    EXPECT_TRUE(manager->tutorialList.empty());
    EXPECT_EQ(pose.count(), poses) << "the mascot keeps its lesson pose";
    EXPECT_FALSE(manager->_shadow->activeSelf());
    EXPECT_TRUE(std::get<0>(settings.last()));
    EXPECT_EQ(touchFreed.count(), freed + 1);
    EXPECT_EQ(manager->tutorialType, TutorialType::BeginningThirdy);

    // The area lesson starts only when the manager is told that no text panel is open.
    inputPanel.answerWith([] { return false; });
    TutorialManagerEvents::OnAreaTutorial.raise();
    manager->SetStarAreaTutorial();
    ASSERT_EQ(manager->tutorialType, TutorialType::AreaStarTutorial);
    TutorialManagerEvents::OnCloseTutorial.raise(); // the star's flight
    // The star step is the exception among closes: it ends the lesson itself, so the type falls
    // back to Null and the pose is given back.
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    EXPECT_TRUE(std::get<0>(pose.last()));
}

TEST_F(TutorialRig, WithoutALessonNextRestartAndCloseDoNothing) {
    TutorialManagerEvents::OnNextTutorial.raise();
    TutorialManagerEvents::OnRestartTutorial.raise();
    TutorialManagerEvents::OnCloseTutorial.raise();
    manager->SetStarAreaTutorial();
    manager->SetEventSecTutorial();
    TutorialManagerEvents::OnGloveEndTutorial.raise();
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    EXPECT_TRUE(manager->tutorialList.empty());
    EXPECT_EQ(difficulty.count(), 0u);
    // The counts are unsigned, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(touchLimited.count() + settings.count() + mainButtons.count() + jokerNext.count(), 0u);
    EXPECT_EQ(liveShades(), 0);
}

TEST_F(TutorialRig, TheGloveLessonEndsOnItsSlideAndLevelOnesWinTakesTheShade) {
    TutorialManagerEvents::onTutorial.raise(23);
    TutorialManagerEvents::OnNextTutorial.raise();
    TutorialManagerEvents::OnGloveEndTutorial.raise();
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    EXPECT_TRUE(manager->tutorialList.empty());
    EXPECT_EQ(log.count(Platform::LogType::Warning, "Null"), 1);

    TutorialManagerEvents::onTutorial.raise(1);
    // The event carries the index of the level won. Index 1 is not the first level, so the shade
    // and the layer stay.
    TutorialManagerEvents::OnSlideTutorialEnd.raise(1);
    EXPECT_EQ(liveShades(), 1) << "a win on level 2 leaves them";
    EXPECT_TRUE(layer->activeSelf());
    TutorialManagerEvents::onTutorial.raise(0);
    manager->tutorialType = TutorialType::BeginningThirdy;
    // With index 0 the shade and the layer go at once, while the type is left for the next level
    // start to reset.
    TutorialManagerEvents::OnSlideTutorialEnd.raise(0);
    EXPECT_EQ(liveShades(), 0);
    EXPECT_FALSE(layer->activeSelf());
    EXPECT_EQ(manager->tutorialType, TutorialType::BeginningThirdy) << "the first lesson stays until the win";
}

// ===== Scripted dots =====

TEST_F(TutorialRig, TheFirstSlidesScriptColumnSixAndTheSecondSlidesColumnsTwoToFive) {
    // Asks for the scripted dot of a column, as a drop would. An answer is used up by asking, so
    // the order of the calls in this test is part of what it checks.
    const auto ask = [&](int column) { return dotName(TutorialManagerEvents::OnTutorialSmartDrop.raise(column)); };
    TutorialManagerEvents::onTutorial.raise(0);
    EXPECT_EQ(ask(2), "none") << "only column 6 on the first slide";
    EXPECT_EQ(ask(6), "Blue");
    EXPECT_EQ(ask(6), "Yellow");
    TutorialManagerEvents::OnNextTutorial.raise();
    ASSERT_EQ(manager->tutorialType, TutorialType::BeginningSec);
    // Column 6 carries its count across the step change: Blue and Yellow were given on the first
    // slide, so the third request gets Orange and the fourth gets nothing.
    EXPECT_EQ(ask(6), "Orange");
    EXPECT_EQ(ask(6), "none") << "then the board chooses";
    // Column 2 was already asked on the first slide and got nothing; that request must not use up
    // its Green.
    EXPECT_EQ(ask(2), "Green");
    EXPECT_EQ(ask(3), "Yellow");
    EXPECT_EQ(ask(4), "Blue");
    EXPECT_EQ(ask(5), "Blue");
    EXPECT_EQ(ask(1), "none");
    EXPECT_EQ(ask(7), "none");
    // On the third slide nothing is scripted, not even for columns that had dots before.
    TutorialManagerEvents::OnNextTutorial.raise();
    EXPECT_EQ(ask(6), "none");
    EXPECT_EQ(ask(2), "none");
    // A new start of level 1 counts again.
    TutorialManagerEvents::onTutorial.raise(0);
    EXPECT_EQ(ask(6), "Blue");
}

TEST_F(TutorialRig, OnlyTheMakingStepsKeepTheNewSpecialPieceInItsCell) {
    // Runs from 0, so that Null is covered too. The type is set without showing a step, since both
    // answers depend on the type alone.
    for (int n = 0; n <= TutorialManager::kStepCount; ++n) {
        manager->tutorialType = Step(n);
        // These are the first steps of the rocket, bomb and big bomb lessons.
        const bool keep = n == 4 || n == 6 || n == 8;
        EXPECT_EQ(TutorialManagerEvents::OnSetTutorialBomb.raise(), keep) << n;
        EXPECT_EQ(TutorialManagerEvents::OnSetTutorialType.raise(), Step(n));
    }
}

// ===== The menu lessons =====

TEST_F(TutorialRig, TheAreaLessonWaitsForNoTextPanelAndLeadsToTheItem) {
    // With a text panel open the lesson must not start, yet the main buttons have to be released,
    // or the menu would stay locked with no lesson to unlock it.
    inputPanel.answerWith([] { return true; });
    TutorialManagerEvents::OnAreaTutorial.raise();
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    EXPECT_EQ(liveShades(), 0);
    ASSERT_EQ(mainButtons.count(), 1u) << "the gate's lock is lifted";
    EXPECT_TRUE(std::get<0>(mainButtons.last()));

    inputPanel.answerWith([] { return false; });
    // The star step can only follow the area step; called while the type is Null, it changes
    // nothing.
    manager->SetStarAreaTutorial();
    EXPECT_EQ(manager->tutorialType, TutorialType::Null) << "the area button alone starts nothing";
    TutorialManagerEvents::OnAreaTutorial.raise();
    ASSERT_EQ(manager->tutorialType, TutorialType::AreaTutorial);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->transform()->position(), areaButton->transform()->position()) << "on the area button";
    EXPECT_EQ(liveShades(), 1);
    // Counted after the lesson began, so the comparison below sees just the unlock sent by moving
    // on to the item.
    const std::size_t unlocks = mainButtons.count();
    manager->SetStarAreaTutorial();
    EXPECT_EQ(manager->tutorialType, TutorialType::AreaStarTutorial);
    EXPECT_EQ(manager->tutorialList.size(), 1u);
    EXPECT_TRUE(manager->_shadow->activeSelf());
    ASSERT_EQ(mainButtons.count(), unlocks + 1);
    EXPECT_TRUE(std::get<0>(mainButtons.last()));
}

TEST_F(TutorialRig, TheWheelLessonPointsAtTheWheelThenAtItsTurn) {
    TutorialManagerEvents::OnEventTutorial.raise(TutorialType::AreaTutorial);
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    ASSERT_EQ(mainButtons.count(), 1u) << "another lesson type gives the menu back";
    EXPECT_TRUE(std::get<0>(mainButtons.last()));

    TutorialManagerEvents::OnEventTutorial.raise(TutorialType::TutorialSpin);
    ASSERT_EQ(manager->tutorialType, TutorialType::TutorialSpin);
    EXPECT_EQ(overlay()->transform()->position(), spinButton->transform()->position());
    // Stands for the press on the wheel; it replaces the first overlay, so the list still holds
    // one.
    manager->SetEventSecTutorial();
    EXPECT_EQ(manager->tutorialType, TutorialType::TutorialSpinSec);
    EXPECT_EQ(manager->tutorialList.size(), 1u);
    // One call from the refused lesson above and one from reaching the second step, so starting
    // the wheel lesson itself released nothing.
    ASSERT_EQ(mainButtons.count(), 2u);
    EXPECT_TRUE(std::get<0>(mainButtons.last()));
    driver.advance();
    TutorialManagerEvents::OnCloseTutorial.raise(); // the wheel turns
    EXPECT_TRUE(manager->tutorialList.empty());
    EXPECT_EQ(manager->tutorialType, TutorialType::TutorialSpinSec) << "until the next level start";
    // Level index 9 has no lesson of its own, so what remains afterwards can only come from the
    // menu lesson.
    TutorialManagerEvents::onTutorial.raise(9);
    EXPECT_EQ(manager->tutorialType, TutorialType::Null);
    EXPECT_EQ(liveShades(), 0) << "a level start clears what the menu lesson left";
}

// ===== Nothing outlives its lesson =====

TEST_F(TutorialRig, ALevelLeftMidLessonEndsItFully) {
    // Index 0 is a board lesson with the layer on and a looping finger, index 7 a joker lesson
    // without the layer; both have to be cleaned up.
    for (int count : {0, 7}) {
        SCOPED_TRACE(count);
        TutorialManagerEvents::onTutorial.raise(count);
        // At 1.0 s the first slide's finger is in the middle of its move, which runs from 0.89 to
        // 1.79 s, so there is a running tween to end.
        driver.advanceSeconds(1.0);
        // Taken just before the manager is switched off, so that frees sent at the lesson's start
        // do not satisfy the check.
        const std::size_t freed = touchFreed.count();
        manager->gameObject()->SetActive(false); // the scene goes
        EXPECT_EQ(manager->tutorialType, TutorialType::Null);
        EXPECT_TRUE(manager->tutorialList.empty());
        EXPECT_EQ(liveShades(), 0);
        EXPECT_FALSE(layer->activeSelf());
        EXPECT_GT(touchFreed.count(), freed) << "every dot can be touched";
        EXPECT_TRUE(std::get<0>(pose.last())) << "the mascot's pose back";
        EXPECT_TRUE(std::get<0>(settings.last())) << "the settings button back";
        driver.advanceSeconds(0.2);
        EXPECT_EQ(liveOverlays(), 0);
        // Switches the manager on again so that the next round's start event reaches it.
        manager->gameObject()->SetActive(true);
    }
    // A menu lesson left gives the menu buttons back.
    inputPanel.answerWith([] { return false; });
    TutorialManagerEvents::OnAreaTutorial.raise();
    const std::size_t unlocks = mainButtons.count();
    manager->gameObject()->SetActive(false);
    ASSERT_EQ(mainButtons.count(), unlocks + 1);
    EXPECT_TRUE(std::get<0>(mainButtons.last()));
}

TEST_F(TutorialRig, ARetriedFirstLevelHasOneShadeAndOneFinger) {
    TutorialManagerEvents::onTutorial.raise(0);
    driver.advanceSeconds(1.0);
    // Starts again without a close, as a retry does, while the first finger loop is in mid-move.
    TutorialManagerEvents::onTutorial.raise(0);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(liveShades(), 1);
    EXPECT_EQ(liveOverlays(), 1);
    EXPECT_EQ(manager->tutorialList.size(), 1u);
    // One loop runs: one Up a lap.
    const auto fired = pollTriggers(overlay(), 2.1);
    int ups = 0;
    // The comparison adds 1 for each Up and 0 for other triggers.
    for (const Fired& f : fired) ups += f.trigger == "Up";
    EXPECT_EQ(ups, 1);
}

TEST_F(TutorialRig, TheFingerLoopStopsWithItsOverlayAndARestartRunsOneLoop) {
    TutorialManagerEvents::onTutorial.raise(0);
    GameObject* first = overlay();
    // The move runs from 0.89 to 1.79 s, so at 1.2 s the tween has to be active.
    driver.advanceSeconds(1.2); // mid-move
    ASSERT_TRUE(manager->fingerTween.IsActive());
    TutorialManagerEvents::OnCloseTutorial.raise();
    EXPECT_FALSE(manager->fingerTween.IsActive());
    EXPECT_EQ(log.count(Platform::LogType::Error), 0);
    // Far enough to pass the end of the move, the jump back and the next lap; a callback still
    // pending would then touch the removed overlay and log an error.
    driver.advanceSeconds(3.0); // the jump back and the next lap would come
    EXPECT_EQ(log.count(Platform::LogType::Error), 0);
    EXPECT_EQ(log.count(Platform::LogType::Exception), 0);
    (void)first;

    // A restart halfway through the loop: the new step's loop alone runs.
    TutorialManagerEvents::onTutorial.raise(0);
    driver.advanceSeconds(1.2);
    TutorialManagerEvents::OnRestartTutorial.raise();
    ASSERT_EQ(manager->tutorialList.size(), 1u);
    // The window of 2.7 s ends after the second Up at 2.59 s and before the next Slide at 2.98 s,
    // so exactly four triggers fit.
    const auto fired = pollTriggers(overlay(), 2.7);
    std::vector<std::string> names;
    for (const Fired& f : fired) names.push_back(f.trigger);
    EXPECT_EQ(names, (std::vector<std::string>{"Up", "Slide", "Down", "Up"}));
    ASSERT_FALSE(fired.empty());
    EXPECT_NEAR(fired.front().at, 0.5, 0.035) << "the new step's finger starts fresh";
}

TEST_F(TutorialRig, TheCombinationMarkerGoesWithItsOverlay) {
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->setPosition({3, 4, 0});
    TutorialManagerEvents::onTutorial.raise(4);
    GameObject* o = overlay();
    // The marker must be fetched before the event: once it hangs under the piece, child 0 of the
    // overlay is the picture. The reference also turns empty when the marker is destroyed, which
    // is what is checked later.
    Ref<GameObject> marker = o->transform()->GetChild(0)->gameObject();
    TutorialManagerEvents::OnTutorialFollowTargetDot.raise(piece->transform());
    EXPECT_EQ(marker->transform()->parent(), piece->transform()) << "the marker moves with the pressed piece";
    EXPECT_EQ(marker->transform()->position(), Vector3(3, 4, 0));
    EXPECT_FALSE(holderOf(o)->activeSelf());
    EXPECT_EQ(log.count(Platform::LogType::Info, "Step10"), 1);
    // Its 0.5 s removal runs...
    driver.advanceSeconds(0.6);
    EXPECT_FALSE(marker);

    // ...and when the overlay closes first, the marker goes with it, once.
    TutorialManagerEvents::OnRestartTutorial.raise();
    // The restart has built a new overlay, so the marker is taken from there and not from the
    // earlier pointer.
    Ref<GameObject> second = overlay()->transform()->GetChild(0)->gameObject();
    TutorialManagerEvents::OnTutorialFollowTargetDot.raise(piece->transform());
    // At this moment the marker is a child of the piece, so destroying the overlay would not take
    // it along; the close has to remove it separately.
    TutorialManagerEvents::OnCloseTutorial.raise();
    driver.advance();
    EXPECT_FALSE(second);
    // Passes the time of the removal that was still pending at the close; it must not run on the
    // destroyed marker.
    driver.advanceSeconds(0.6);
    EXPECT_EQ(log.count(Platform::LogType::Error), 0);
    // A press with no overlay does nothing.
    TutorialManagerEvents::OnTutorialFollowTargetDot.raise(piece->transform());
    EXPECT_EQ(piece->transform()->childCount(), 0);
}

TEST_F(TutorialRig, AStepShownWhileTheBoardPutsASlideBackLimitsTouchAgainOnceItRests) {
    // The board still moves the pieces of a slide that matched nothing: they
    // know their cells again only when it rests.
    Enums::GameType board = Enums::GameType::Play;
    // The listener reads the local by reference, so assigning to board changes what the manager
    // hears the next time it asks.
    Board::BoardEvents::OnGameType.attach(this, [&board] { return board; });
    TutorialManagerEvents::onTutorial.raise(0);
    // The start has already laid its limit once, although the board is busy; what follows counts
    // the second one, laid after the board rests.
    const std::size_t limits = touchLimited.count(), frees = touchFreed.count();
    driver.advance(3);
    EXPECT_EQ(touchLimited.count(), limits) << "nothing while it is busy";
    board = Enums::GameType::Wait;
    driver.advance(2);
    // The earlier limit is lifted first and then laid again, hence one more free and one more
    // limit.
    EXPECT_EQ(touchFreed.count(), frees + 1);
    ASSERT_EQ(touchLimited.count(), limits + 1);
    EXPECT_EQ(std::get<0>(touchLimited.last()), Vector2Int(6, 5));
    // A step closed meanwhile lays no limit.
    board = Enums::GameType::Play;
    // The restart shows the step while the board is busy, which leaves a second limit waiting; the
    // close must cancel it, or the board would stay limited with no step on show.
    TutorialManagerEvents::OnRestartTutorial.raise();
    TutorialManagerEvents::OnCloseTutorial.raise();
    const std::size_t closed = touchLimited.count();
    board = Enums::GameType::Wait;
    driver.advance(3);
    EXPECT_EQ(touchLimited.count(), closed);
    Board::BoardEvents::OnGameType.detachAll(this);
}

// ===== The masks =====

TEST_F(TutorialRig, AMaskFollowsItsDotAtThePhysicsStepAndGoesOnRequest) {
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->setPosition({2, 2, 0});
    GameObject* mask = GameObject::Create("Mask");
    mask->transform()->setPosition({2.5f, 3, 0});
    auto* follow = mask->AddComponent<UserInterface::TutorialMaskFollowDot>();
    mask->AddComponent<UserInterface::TutorialMaskUtilities>();
    // The offset between mask and dot is fixed here, before the piece moves: (2.5, 3) - (2, 2) =
    // (0.5, 1). With the piece at (4, 1) the mask therefore ends at (4.5, 2).
    follow->SetTarget(piece->transform());
    piece->transform()->setPosition({4, 1, 0});
    driver.advance(2);
    EXPECT_EQ(mask->transform()->position(), Vector3(4.5f, 2, 0));
    // The mask is no child of the piece, so it survives and has to cope with a target that no
    // longer exists.
    Platform::Object::Destroy(piece);
    driver.advance(2);
    EXPECT_EQ(mask->transform()->position(), Vector3(4.5f, 2, 0)) << "a gone dot leaves it where it was";
    TutorialManagerEvents::OnTutorialMaskClosed.raise();
    // The mask is switched off, not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(mask->activeSelf());
}

} // namespace
} // namespace Ostrel::Testing
