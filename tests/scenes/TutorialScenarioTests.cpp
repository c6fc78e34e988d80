// The lessons on the real scenes, seeded, played through the input layer by
// following the overlays: the area lesson from the menu's area button to
// the item it points at, level 1's three slides to the win, a wrong slide
// showing the step again, and what the first step looks like.

#include "BoardMoves.h"
#include "MenuScenarioTest.h"
#include "events/TutorialManagerEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/TutorialDesign.h"
#include "support/EventSpy.h"
#include "progression/JokerManager.h"
#include "pieces/Dot.h"
#include "pieces/DuckController.h"
#include "platform/render/Animator.h"
#include "scenes/MainMenuScene.h"
#include "ui/MainMenu.h"
#include "ui/AreaManager.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ostrel::Testing {
namespace {

using Enums::TutorialType;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Object;
using UserInterface::TutorialManager;

// Fixture for lessons played on live scenes. The static helpers read the running step from the
// TutorialManager found in the scene; the playing helpers turn that step into input and then let
// engine time pass through seconds() and frames(). Since cells and finger ends come from the
// manager itself, a test follows whatever the step shows and needs few coordinates of its own. A
// test may keep the result of lesson() in a local within one scene; after a scene change it has to
// ask again.
class TutorialScenario : public MenuScenarioTest {
protected:
    // gtest builds a new fixture object for each test, so the lessons are switched on here, before
    // SetUp runs and before the test body starts a scene.
    TutorialScenario() { Scenes::GameScenes::SetLessons(true); }

    // Searched for anew on each call, so it follows the manager from scene to scene; null when
    // there is none.
    static TutorialManager* lesson() { return Object::FindObjectOfType<TutorialManager>(); }
    // The front entry of tutorialList is the overlay on show. Null covers both a missing manager
    // and an empty list, so tests use it as the sign that nothing is shown. It does not mean that
    // the lesson is over: in the prize-wheel test the overlay goes while the step stays.
    static GameObject* overlay() {
        TutorialManager* t = lesson();
        return t && !t->tutorialList.empty() ? t->tutorialList.front().get() : nullptr;
    }
    // The finger's holder is found by position, as the overlay's last child, with the text just
    // before it. The overlay must exist and have children: a count of 0 would ask for child -1.
    static GameObject* fingerHolder(GameObject* o) {
        return o->transform()->GetChild(o->transform()->childCount() - 1)->gameObject();
    }
    // Where the running step's finger ends, as a cell: half a cell above a
    // slide's target rounds down to it.
    static Platform::Vector2Int fingerCell(TutorialManager* t) {
        // Null is 0 and the first step is 1, so per-step values are indexed by number minus one:
        // Beginning (1) reads slot 0, JokerHammerSec (14) reads slot 13. A step must be running,
        // as Null would give -1, which becomes a huge index in std::size_t.
        const Platform::Vector2 end = t->fingerEnds[static_cast<std::size_t>(static_cast<int>(t->tutorialType) - 1)];
        // x goes to the nearest column while y is floored: an end at (3.0, 4.5) gives cell (3, 4),
        // where rounding y too would give row 5.
        return {static_cast<int>(std::lround(end.x)), static_cast<int>(std::floor(end.y))};
    }
    // The slide the running step shows: from its first touchable cell to
    // the finger's end, through the input layer; then the turn runs out.
    void followTheFinger(Board::Board& board) {
        // A failed ASSERT_ leaves just this helper, not the test that called it, so the tests wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        TutorialManager* t = lesson();
        ASSERT_TRUE(t && !t->TouchableCells().empty());
        // Both cells are copied before the gesture, because the slide can move the lesson on to
        // its next step, with other touchable cells and another finger end.
        const Platform::Vector2Int from = t->TouchableCells().front(), to = fingerCell(t);
        BoardMoves::Gesture(BoardMoves::ScreenOf(float(from.x), float(from.y)),
                            BoardMoves::ScreenOf(float(to.x), float(to.y)), advance());
        seconds(0.2);
        BoardMoves::WaitForRest(board, advance());
        // Callers read the next step and its touchable cells as soon as this returns, so the
        // lesson needs this time to move on after the board has come to rest.
        seconds(0.6);
    }
    // The running step done as it shows: a press taps its cell, a slide
    // follows the finger.
    void doTheStep(Board::Board& board) {
        TutorialManager* t = lesson();
        ASSERT_TRUE(t && !t->TouchableCells().empty());
        const auto index = static_cast<std::size_t>(static_cast<int>(t->tutorialType) - 1);
        // fingerPress has one flag per step, in the same order as fingerEnds. A press step is
        // tapped where the finger ends, not on the first touchable cell, and then gets the same
        // waits as a slide.
        if (t->fingerPress[index]) {
            BoardMoves::Tap(fingerCell(t), advance());
            seconds(0.2);
            BoardMoves::WaitForRest(board, advance());
            seconds(0.6);
        } else {
            followTheFinger(board);
        }
    }
    // A fresh player on a lesson level, once its first step `first` shows
    // (and the joker stocks have their defaults).
    Board::Board* lessonLevel(int level, TutorialType first) {
        // The player signs in before the level starts. The result is null if startOnLevel fails or
        // if the first step is not up within 2 seconds, so callers check it before using the
        // board.
        signIn();
        Board::Board* board = startOnLevel(level);
        if (board && !waitFor([first] { return lesson() && lesson()->tutorialType == first; }, 2)) {
            // This function returns a value, and gtest's ASSERT_ macros work only in functions
            // returning void; hence a recorded failure and a null result.
            ADD_FAILURE() << "level " << level << "'s lesson never started";
            return nullptr;
        }
        seconds(1.5);
        return board;
    }
    Board::Board* newPlayerOnLevelOne() {
        signIn();
        Board::Board* board = startOnLevel(1);
        // The step is polled for, not assumed: a board can be there before its lesson has set the
        // first step. As in lessonLevel, a timeout is recorded and gives null.
        if (board && !waitFor([] { return lesson() && lesson()->tutorialType == TutorialType::Beginning; }, 2)) {
            ADD_FAILURE() << "level 1's lesson never started";
            return nullptr;
        }
        seconds(1.0); // the finger shows
        return board;
    }
    // Fits frames() to the callback the BoardMoves helpers take, so their waiting steps this
    // fixture's own engine. The function holds `this` and must not outlive the test.
    std::function<void(int)> advance() {
        return [this](int n) { frames(n); };
    }
    // The frame drawn at the reference size, kept as `name`.png in the
    // test's temporary folder for a look.
    std::unique_ptr<Platform::SoftwareRenderBackend> shot(const std::string& name) {
        // The screen gets the picture's size before drawing, and keeps it afterwards, so that
        // points from WorldToScreenPoint can be looked up in the returned picture pixel for pixel.
        Platform::Screen::setSize(Platform::Screen::referenceWidth, Platform::Screen::referenceHeight);
        auto backend = std::make_unique<Platform::SoftwareRenderBackend>(Platform::Screen::referenceWidth,
                                                                          Platform::Screen::referenceHeight);
        if (!backend->ok()) return nullptr;
        // No time is stepped here: the picture shows the scene as it stands. Two shots in a row
        // therefore differ just by what the test changed between them.
        engine.system<Platform::RenderSystem>().drawFrame(*backend);
        (void)backend->savePng(::testing::TempDir() + "/" + name + ".png");
        // The backend still holds the pixels, so a test can read colours from it; tests that want
        // just the file drop the result. A failed save is ignored and does not fail the test.
        return backend;
    }
};

// ===== The area lesson =====

TEST_F(TutorialScenario, APlayerAtLevelFourWithThreeStarsIsLedFromTheAreaButtonToTheItem) {
    // The stock of 3 stars matters at the end of this test, where the text must read 2.
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(3)}, {"star", FieldValue(3)}}));
    auto* ui = Object::FindObjectOfType<UserInterface::UIManager>();
    auto* area = Object::FindObjectOfType<AreaManager>();
    ASSERT_TRUE(ui && area && lesson());
    ASSERT_TRUE(waitFor([&] { return lesson()->tutorialType == TutorialType::AreaTutorial; }, 4))
        << "the area gate hands the menu to the lesson";
    GameObject* first = overlay();
    ASSERT_TRUE(first);
    // The button's step is placed exactly on its target, so the positions are compared for
    // equality; the item's step further down is allowed a small distance.
    EXPECT_EQ(first->transform()->position(), ui->areaRect->transform()->position()) << "over the area button";
    EXPECT_FALSE(ui->playButton->interactable()) << "the menu waits for the area button";
    EXPECT_TRUE(ui->areaButton->interactable());
    seconds(1.0);
    EXPECT_TRUE(fingerHolder(first)->activeSelf()) << "the finger points";
    (void)shot("tutorial-area-button");

    press(ui->areaButton->gameObject());
    EXPECT_EQ(lesson()->tutorialType, TutorialType::AreaStarTutorial);
    EXPECT_TRUE(ui->playButton->interactable()) << "the menu is given back";
    // Asked again instead of reusing `first`: the press has moved the lesson to another step,
    // which has its own overlay.
    ASSERT_TRUE(overlay());
    seconds(0.5);
    // The item is taken by index, child 1 under _instantiatedAreaStar, so a change in the order of
    // those children would make the test press something else.
    GameObject* build = area->_instantiatedAreaStar->transform()->GetChild(1)->gameObject();
    ASSERT_TRUE(build->activeInHierarchy()) << "the first item offered";
    // The step points at the item the player can build.
    const Platform::Vector3 pointed = overlay()->transform()->position();
    const Platform::Vector3 item = Platform::RectTransform::Of(build)->position();
    // Up to 2 units off is accepted on each axis by itself: with the item at x = 300, an overlay
    // from 298 to 302 passes.
    EXPECT_NEAR(pointed.x, item.x, 2.0f);
    EXPECT_NEAR(pointed.y, item.y, 2.0f);
    seconds(0.6);
    (void)shot("tutorial-area-item");

    press(build);
    ASSERT_TRUE(waitFor([&] { return lesson()->tutorialType == TutorialType::Null; }, 4))
        << "the star's flight ends the lesson";
    EXPECT_FALSE(overlay());
    // Either no shade object at all or an inactive one passes here. The board lessons are stricter
    // and want _shadow itself to be empty.
    EXPECT_FALSE(lesson()->_shadow && lesson()->_shadow->activeSelf()) << "the shade is off";
    seconds(3.0);
    // Three stars less the one spent on the item leave 2. The text is read after a pause, since it
    // may change later than the lesson's state does.
    EXPECT_EQ(ui->starText->text(), "2");
}

// ===== The prize-wheel lesson =====

TEST_F(TutorialScenario, ThePrizeWheelLessonPointsAtTheWheelThenAtItsTurn) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(21)}}));
    auto* ui = Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(ui && lesson());
    ASSERT_TRUE(waitFor([&] { return lesson()->tutorialType == TutorialType::TutorialSpin; }, 4))
        << "the wheel's gate hands the menu to the lesson";
    EXPECT_EQ(overlay()->transform()->position(), ui->spinButton->transform()->position()) << "over the wheel";
    seconds(1.0);
    (void)shot("tutorial-wheel-button");
    press(ui->spinButton->gameObject());
    // Checked right after the press, with no wait between: the step must change with the press
    // itself.
    ASSERT_EQ(lesson()->tutorialType, TutorialType::TutorialSpinSec);
    EXPECT_TRUE(ui->playButton->interactable()) << "the menu is given back";
    seconds(1.0);
    (void)shot("tutorial-wheel-turn");
    // Two buttons are in play: ui->spinButton in the menu opens the wheel, and the SpinButton
    // under spinPanel takes the turn. Searching below the panel keeps them apart.
    GameObject* turn = Under(ui->spinPanel->transform(), "SpinButton");
    ASSERT_TRUE(turn && turn->activeInHierarchy());
    const Platform::Vector3 pointed = overlay()->transform()->position();
    const Platform::Vector3 button = Platform::RectTransform::Of(turn)->position();
    EXPECT_NEAR(pointed.x, button.x, 2.0f);
    EXPECT_NEAR(pointed.y, button.y, 2.0f);
    press(turn);
    ASSERT_TRUE(waitFor([] { return overlay() == nullptr; }, 3)) << "the turn takes the overlay";
    EXPECT_EQ(lesson()->tutorialType, TutorialType::TutorialSpinSec) << "the step stays until a level starts";
}

// ===== Level 1 =====

TEST_F(TutorialScenario, LevelOnesThreeSlidesFollowedToTheWinTakeTheShadeAndLayerWithIt) {
    Board::Board* board = newPlayerOnLevelOne();
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    const TutorialType steps[] = {TutorialType::Beginning, TutorialType::BeginningSec, TutorialType::BeginningThirdy};
    for (TutorialType step : steps) {
        SCOPED_TRACE(std::string(TutorialManager::StepName(step)));
        ASSERT_EQ(t->tutorialType, step);
        const Scenes::TutorialStepDesign& design = Scenes::TutorialDesign::Step(step);
        ASSERT_FALSE(t->TouchableCells().empty());
        // The first touchable cell must be the design's selected one, because followTheFinger
        // starts its slide there.
        EXPECT_EQ(t->TouchableCells().front(), design.selected);
        // moveCount counts down, so it is read before the slide and must be exactly one lower
        // after it.
        const int moves = board->moveCount;
        ASSERT_NO_FATAL_FAILURE(followTheFinger(*board));
        EXPECT_EQ(board->moveCount, moves - 1) << "the slide matched and cost its move";
        EXPECT_EQ(BoardMoves::EmptyCells(*board).size(), 0u);
    }
    EXPECT_EQ(t->tutorialType, TutorialType::BeginningThirdy) << "the last step stays until the win";
    // An empty list of touchable cells means no restriction, which is why it is non-empty during
    // each of the three steps and empty once the last slide is done.
    EXPECT_TRUE(t->TouchableCells().empty()) << "every dot can be touched again";
    EXPECT_TRUE(t->canvasTutorialHolder->activeSelf());
    ASSERT_TRUE(t->_shadow);

    // The rest is played freely to the win.
    for (int turn = 0; turn < 25 && board->status == Enums::GameStatus::Play; ++turn) {
        // The presses are worked out again each turn, as the last drag changed the board. Taking
        // the first one keeps the play repeatable, which the board hash at the end depends on. The
        // limit of 25 turns ends the loop if the win never comes, and the wait for Success below
        // then fails.
        const auto presses = BoardMoves::MatchingPresses(*board);
        ASSERT_FALSE(presses.empty()) << "turn " << turn;
        BoardMoves::Drag(presses.front(), advance());
        BoardMoves::WaitForRest(*board, advance());
    }
    ASSERT_TRUE(waitFor([&] { return board->status == Enums::GameStatus::Success; }, 6));
    ASSERT_TRUE(waitFor([&] { return !t->_shadow; }, 6)) << "the win takes the shade";
    EXPECT_FALSE(t->canvasTutorialHolder->activeSelf()) << "and the layer";
    // The seeded lesson replays to the same board (a change to level 1's
    // start or its scripted dots shows here).
    EXPECT_EQ(BoardMoves::BoardHash(BoardMoves::ColoursOf(*board)), 5956205044605355406ull);
}

TEST_F(TutorialScenario, AWrongSlideOnTheFirstStepShowsItAgain) {
    Board::Board* board = newPlayerOnLevelOne();
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    // Copied by value: the list behind it may be rebuilt when the step is shown again, and the
    // same cell must come back.
    const Platform::Vector2Int cell = t->TouchableCells().front();
    const int moves = board->moveCount;
    // Kept for comparing addresses and not used as an object after the slide, when the overlay it
    // points at may be gone.
    GameObject* before = overlay();
    ASSERT_TRUE(before);
    // The pointed dot, slid one cell the other way: nothing matches.
    BoardMoves::Gesture(BoardMoves::ScreenOf(float(cell.x), float(cell.y)),
                        BoardMoves::ScreenOf(float(cell.x - 1), float(cell.y)), advance());
    BoardMoves::WaitForRest(*board, advance());
    seconds(1.5);
    EXPECT_EQ(t->tutorialType, TutorialType::Beginning);
    // One entry means the old overlay was taken out when the new one came, not left below it.
    ASSERT_EQ(t->tutorialList.size(), 1u);
    EXPECT_NE(overlay(), before) << "the step is shown anew";
    EXPECT_EQ(t->TouchableCells(), std::vector<Platform::Vector2Int>{cell});
    EXPECT_TRUE(fingerHolder(overlay())->activeSelf());
    EXPECT_EQ(board->moveCount, moves) << "a slide that matched nothing is undone";
    // A dot elsewhere cannot be moved meanwhile.
    const auto colours = BoardMoves::ColoursOf(*board);
    // This slide starts at (0, 0), which is not in the one-cell list checked above. Comparing the
    // colour hashes before and after shows that no dot changed place.
    BoardMoves::Gesture(BoardMoves::ScreenOf(0, 0), BoardMoves::ScreenOf(0, 2), advance());
    BoardMoves::WaitForRest(*board, advance());
    seconds(1.0);
    EXPECT_EQ(BoardMoves::BoardHash(BoardMoves::ColoursOf(*board)), BoardMoves::BoardHash(colours));
    // Followed now, it leads on.
    ASSERT_NO_FATAL_FAILURE(followTheFinger(*board));
    EXPECT_EQ(t->tutorialType, TutorialType::BeginningSec);
}

TEST_F(TutorialScenario, TheFirstStepShowsTheShadeTheOverlayAndTheFingerOverThePointedCell) {
    Board::Board* board = newPlayerOnLevelOne();
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    const Platform::Vector2Int cell = t->TouchableCells().front();
    auto picture = shot("tutorial-first-step");
    ASSERT_TRUE(picture);
    const auto colourIn = [](Platform::SoftwareRenderBackend& from, Platform::Vector3 world) {
        const Platform::Vector3 p = Platform::Camera::main()->WorldToScreenPoint(world);
        // Screen y grows upwards while picture rows count from the top, hence the flip: in a
        // picture 100 pixels high, a point at y = 30 is read from row 69.
        return from.pixelColor(int(std::lround(p.x)), Platform::Screen::height() - 1 - int(std::lround(p.y)));
    };
    const auto colourAt = [&](Platform::Vector3 world) { return colourIn(*picture, world); };
    // Brightness as the plain sum of the three channels, leaving out alpha; good enough for
    // comparing the same spot in two pictures.
    const auto light = [](Platform::Color c) { return c.r + c.g + c.b; };
    // The shade darkens the scene: the same frame without it is lighter.
    ASSERT_TRUE(t->_shadow && t->_shadow->activeSelf());
    const Platform::Vector3 outside{-2.0f, 3.0f, 0.0f}, dot{0.0f, 0.0f, 0.0f};
    // The shade is hidden for one shot and put back at once. No frame is stepped in between, so
    // the shade is the one difference, and the checks below find the step as it was.
    t->_shadow->SetActive(false);
    auto bare = shot("tutorial-first-step-unshaded");
    t->_shadow->SetActive(true);
    ASSERT_TRUE(bare);
    // Beside the board the shade must take away over a fifth of the light: a sum of 2.0 without it
    // has to fall below 1.6. On the dot at (0, 0) any darkening will do.
    EXPECT_LT(light(colourAt(outside)), light(colourIn(*bare, outside)) * 0.8f);
    EXPECT_LT(light(colourAt(dot)), light(colourIn(*bare, dot)));
    // The highlight ring frames the pointed cell: its yellow edge.
    const Platform::Color edge = colourAt({float(cell.x) - 0.5f, float(cell.y), 0.0f});
    EXPECT_GT(edge.r, 0.6f);
    EXPECT_GT(edge.g, 0.6f);
    // The blue limit is what tells yellow from white, which would pass the red and green checks as
    // well.
    EXPECT_LT(edge.b, 0.5f);
    // The finger's tip is on the pointed line, between its cell and the finger's end.
    GameObject* holder = fingerHolder(overlay());
    ASSERT_TRUE(holder->activeInHierarchy());
    const Platform::Vector3 tip = holder->transform()->position();
    // The finger may be anywhere on its way, so a range is checked, not a point. For a cell in row
    // 4 the tip's y may lie from 3.9 to 5.1; x must lie between the cell and the finger's end,
    // which assumes a slide to the right.
    EXPECT_NEAR(tip.y, float(cell.y) + 0.5f, 0.6f);
    EXPECT_GE(tip.x, float(cell.x) - 0.01f);
    EXPECT_LE(tip.x, float(fingerCell(t).x) + 0.01f);
    // The lesson's text is up.
    EXPECT_TRUE(overlay()->transform()->GetChild(overlay()->transform()->childCount() - 2)->gameObject()->activeSelf());
}

TEST_F(TutorialScenario, LevelOneRestartedFromTheSettingsShowsOneShadeAndOneFingerAgain) {
    Board::Board* board = newPlayerOnLevelOne();
    ASSERT_TRUE(board);
    // Level 1 has three steps, so after three slides the last one is closed and the settings
    // button can be pressed.
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(followTheFinger(*board));
    auto* ui = Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(ui && ui->settings);
    EXPECT_TRUE(ui->settings->interactable()) << "the closed step gives the settings button back";
    press(ui->settings->gameObject());
    seconds(0.5);
    GameObject* restart = Under(ui->restartRect->transform(), "RestartButton");
    ASSERT_TRUE(restart);
    press(restart);
    ASSERT_TRUE(waitForLevel(1));
    // The lesson is looked up again after the restart, while `ui` is kept and used below: the
    // UIManager lives on when the level is loaded anew.
    ASSERT_TRUE(waitFor([] { return lesson() && lesson()->tutorialType == TutorialType::Beginning; }, 3));
    seconds(1.0);
    // The layers of the new scene hold one shade and one overlay.
    const auto liveChildren = [](const char* layer) {
        // A missing layer counts as 0 and so fails the checks for 1.
        GameObject* root = GameObject::Find(layer);
        int n = 0;
        for (int i = 0; root && i < root->transform()->childCount(); ++i) {
            GameObject* child = root->transform()->GetChild(i)->gameObject();
            // Objects waiting to be destroyed can still be listed as children, so they are left
            // out; otherwise a layer being cleaned up would count too many.
            n += child->activeSelf() && !child->isDestroyRequested();
        }
        return n;
    };
    EXPECT_EQ(liveChildren("TutorialShadeCanvas"), 1);
    EXPECT_EQ(liveChildren("TutorialCanvas"), 1);
    EXPECT_EQ(Object::FindObjectsOfType<TutorialManager>().size(), 1u) << "one manager at a time";
    EXPECT_FALSE(ui->settings->interactable()) << "the new step rests the settings button";
}

TEST_F(TutorialScenario, ALevelLeftForTheMenuMidStepLeavesNothingOfTheLessonBehind) {
    // A returning player replays level 2 from the map and gives it up
    // mid-step, then plays level 7, which has no lesson.
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(6)}, {"life", FieldValue(5)}}));
    auto* ui = Object::FindObjectOfType<UserInterface::UIManager>();
    auto* menu = Object::FindObjectOfType<MainMenu::MainMenu>();
    ASSERT_TRUE(ui && menu);
    const auto play = [&](int level) -> Board::Board* {
        // The level tree counts from 0, the rest of the test from 1: play(2) passes 1 here and
        // then waits for level 2.
        menu->LevelTreeStartGame(level - 1);
        seconds(0.5);
        menu->PlayGame();
        return waitForLevel(level);
    };
    ASSERT_TRUE(play(2));
    ASSERT_TRUE(waitFor([] { return lesson() && lesson()->tutorialType == TutorialType::RocketTutorial; }, 3));
    seconds(1.0);
    auto* duck = Object::FindObjectOfType<DuckController>(true);
    ASSERT_TRUE(duck && duck->anim);
    // This and the mascot's flag are the marks a running step leaves outside its own overlay. Both
    // are checked while set, so that finding them cleared on level 7 means something.
    ASSERT_FALSE(ui->settings->interactable());
    EXPECT_TRUE(duck->anim->GetBool("isTutorial"));
    menu->QuitMainMenu(); // the fail panel's home
    ASSERT_TRUE(waitFor(menuOpen, 8));
    seconds(1.0);
    // The menu has a manager of its own to find, so the check is that its step is Null, not that
    // no manager exists.
    ASSERT_TRUE(lesson());
    EXPECT_EQ(lesson()->tutorialType, TutorialType::Null);
    EXPECT_EQ(GameObject::Find("TutorialCanvas"), nullptr) << "the board lessons' layer went with its scene";
    EXPECT_TRUE(ui->playButton->interactable()) << "the menu is whole";

    // Level 7 has no lesson that would set the button or the mascot itself, so anything left over
    // from level 2 would show here.
    ASSERT_TRUE(play(7));
    seconds(1.5);
    EXPECT_EQ(lesson()->tutorialType, TutorialType::Null);
    EXPECT_TRUE(ui->settings->interactable()) << "the settings button is back";
    EXPECT_FALSE(duck->anim->GetBool("isTutorial")) << "the mascot stands normally";
    EXPECT_EQ(GameObject::Find("TutorialCanvas"), nullptr) << "the lessons' layer is off";
}

// ===== The special pieces' lessons =====

struct SpecialLesson {
    // One row per level. `steps` is the whole lesson in order and must not be empty, as its first
    // entry is what lessonLevel waits for. `made` is used up by the press steps alone; an empty
    // list leaves the piece's exact kind unchecked.
    int level;
    std::vector<TutorialType> steps;
    std::vector<Enums::DotType> made; // the special piece each slide leaves (pressed next)
};

class SpecialLessonScenario : public TutorialScenario, public ::testing::WithParamInterface<SpecialLesson> {};

TEST_P(SpecialLessonScenario, TheLessonIsFollowedToItsEnd) {
    const SpecialLesson& lessonCase = GetParam();
    Board::Board* board = lessonLevel(lessonCase.level, lessonCase.steps.front());
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    std::size_t made = 0;
    for (TutorialType step : lessonCase.steps) {
        SCOPED_TRACE(std::string(TutorialManager::StepName(step)));
        ASSERT_EQ(t->tutorialType, step);
        // Inside this loop the flag hides the press() helper of the same name, so that helper
        // cannot be called here.
        const bool press = t->fingerPress[static_cast<std::size_t>(static_cast<int>(step) - 1)];
        if (press) {
            // The pointed cell holds the special piece to set off.
            const Platform::Vector2Int cell = fingerCell(t);
            // A cell with no object gives a null piece, which stops the test with a failure
            // instead of a crash.
            const Dot* piece = board->matchArray(cell.x, cell.y) ? board->matchArray(cell.x, cell.y)->GetComponent<Dot>()
                                                                 : nullptr;
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->itemType, Enums::ItemType::SpecialDot);
            // On level 3, bombFinger compares the piece with made[0], Bomb, and moves the count to
            // 1; once the list is used up, later presses check just the item type above.
            if (made < lessonCase.made.size()) EXPECT_EQ(piece->dotType, lessonCase.made[made++]);
        }
        ASSERT_NO_FATAL_FAILURE(doTheStep(*board));
    }
    // Unlike level 1, whose last step stays until the win, these lessons go to Null as soon as
    // their last step is done.
    EXPECT_EQ(t->tutorialType, TutorialType::Null) << "the lesson is over";
    EXPECT_FALSE(t->_shadow);
    EXPECT_FALSE(t->canvasTutorialHolder->activeSelf());
    EXPECT_TRUE(t->TouchableCells().empty());
    EXPECT_EQ(BoardMoves::EmptyCells(*board).size(), 0u);
}

// The level number makes the test's name, such as Level3, so a level may appear once in this
// table.
INSTANTIATE_TEST_SUITE_P(
    Levels, SpecialLessonScenario,
    ::testing::Values(
        SpecialLesson{2, {TutorialType::RocketTutorial, TutorialType::RocketFinger}, {}},
        SpecialLesson{3, {TutorialType::BombTutorial, TutorialType::bombFinger}, {Enums::DotType::Bomb}},
        SpecialLesson{4, {TutorialType::BigBombTutorial, TutorialType::BigBombFinger}, {Enums::DotType::BigBomb}},
        SpecialLesson{5, {TutorialType::SpecialBombTutorial}, {}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ===== A joker lesson =====

TEST_F(TutorialScenario, TheHammerLessonLeadsFromTheBarToTheBoard) {
    Board::Board* board = lessonLevel(8, TutorialType::JokerHammmer);
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    EXPECT_TRUE(overlay());
    // lessonLevel has already let 1.5 seconds pass, longer than the 1 second after which other
    // steps show their finger, so here it is absent and not just late.
    EXPECT_FALSE(fingerHolder(overlay())->activeSelf()) << "the bar's step shows no finger";
    auto* jokers = Object::FindObjectOfType<Joker::JokerManager>();
    ASSERT_TRUE(jokers && jokers->hammerButton);
    const Platform::Vector3 at = jokers->hammerButton->transform()->position();
    Platform::ScriptedInput::Press({at.x, at.y});
    // Press and release are put in different frames, as a real tap would be. This is the one joker
    // choice sent through ScriptedInput; the other joker tests use press().
    frames(2);
    Platform::ScriptedInput::Release({at.x, at.y});
    frames(2);
    ASSERT_EQ(t->tutorialType, TutorialType::JokerHammerSec);
    // Exactly one cell may be touched, so the hammer can be used just where the finger points.
    EXPECT_EQ(t->TouchableCells(), std::vector<Platform::Vector2Int>{Platform::Vector2Int(4, 6)});
    seconds(1.0);
    EXPECT_TRUE(fingerHolder(overlay())->activeSelf());
    ASSERT_NO_FATAL_FAILURE(doTheStep(*board));
    // The lesson ends with the blow and not with the tap, so the blow gets time to play out.
    seconds(2.0);
    EXPECT_EQ(t->tutorialType, TutorialType::Null) << "the lesson ends with the hammer's blow";
    EXPECT_FALSE(t->_shadow);
    EXPECT_TRUE(t->TouchableCells().empty());
}

struct JokerLesson {
    int level;
    TutorialType choice;
    // A pointer to a member lets each row name a button before any JokerManager exists; the test
    // applies it to the one in the scene with ->*.
    Platform::Ref<Platform::Button> Joker::JokerManager::*button;
};

class JokerLessonScenario : public TutorialScenario, public ::testing::WithParamInterface<JokerLesson> {};

TEST_P(JokerLessonScenario, TheJokerIsChosenFromTheBarAndUsedWhereTheFingerPoints) {
    const JokerLesson& c = GetParam();
    Board::Board* board = lessonLevel(c.level, c.choice);
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    auto* jokers = Object::FindObjectOfType<Joker::JokerManager>();
    ASSERT_TRUE(jokers && (jokers->*c.button));
    EXPECT_TRUE((jokers->*c.button)->interactable()) << "the lesson's joker can be chosen";
    press((jokers->*c.button)->gameObject());
    // The step for using a joker is numbered right after the step for choosing it: JokerShower
    // (15) leads to JokerShowerSec (16), JokerSlide (21) to JokerSlideSec (22). A step put between
    // such a pair would break this.
    const auto use = static_cast<TutorialType>(static_cast<int>(c.choice) + 1);
    ASSERT_EQ(t->tutorialType, use);
    EXPECT_EQ(t->TouchableCells(), std::vector<Platform::Vector2Int>{Platform::Vector2Int(4, 6)});
    seconds(1.0);
    ASSERT_NO_FATAL_FAILURE(doTheStep(*board));
    seconds(2.0);
    EXPECT_EQ(t->tutorialType, TutorialType::Null) << "the lesson ends with the joker's use";
    EXPECT_TRUE(t->TouchableCells().empty());
}

// The shuffle has its own test because it is confirmed with a button and not on a cell, so
// doTheStep, which needs a touchable cell, does not fit it.
TEST_F(TutorialScenario, TheShuffleLessonEndsWithTheShuffle) {
    Board::Board* board = lessonLevel(20, TutorialType::JokerShuffle);
    ASSERT_TRUE(board);
    TutorialManager* t = lesson();
    auto* jokers = Object::FindObjectOfType<Joker::JokerManager>();
    ASSERT_TRUE(jokers && jokers->shuffleButton);
    press(jokers->shuffleButton->gameObject());
    ASSERT_EQ(t->tutorialType, TutorialType::JokerShuffleSec);
    EXPECT_FALSE(t->_shadow) << "the shuffle's step goes without the shade";
    seconds(1.0);
    GameObject* use = GameObject::Find("ShuffleUseButton");
    ASSERT_TRUE(use) << "the shuffle asks to be used";
    press(use);
    BoardMoves::WaitForRest(*board, advance());
    // The board can come to rest before the step is cleared, so the end of the lesson is awaited
    // separately.
    ASSERT_TRUE(waitFor([&] { return t->tutorialType == TutorialType::Null; }, 6)) << "the shuffle ends the lesson";
    EXPECT_TRUE(t->TouchableCells().empty());
}

// The hammer (level 8) and the shuffle (level 20) are missing from these rows because they have
// tests of their own above.
INSTANTIATE_TEST_SUITE_P(
    Levels, JokerLessonScenario,
    ::testing::Values(JokerLesson{13, TutorialType::JokerShower, &Joker::JokerManager::verticalButton},
                      JokerLesson{16, TutorialType::JokerBrash, &Joker::JokerManager::horizontalButton},
                      JokerLesson{24, TutorialType::JokerSlide, &Joker::JokerManager::slideButton}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
} // namespace Ostrel::Testing
