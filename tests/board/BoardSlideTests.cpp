// The slide gesture on a built board, driven through the touch reader: rows
// and columns that wrap around, the axis lock, runs cut by holes and locks,
// ghost copies, the snap, the throw, the slide-back of a move that matched
// nothing, taps, presses the board never took, and a finished level.
//
// No slide made on the 4 x 4 board below forms a group, so every slide here
// ends without a match; its top row can make one, which the fixture reports
// as the board's possible move.

#include "board/BoardCamera.h"
#include "board/BoardFixture.h"
#include "events/TutorialManagerEvents.h"
#include "foundation/HapticManager.h"
#include "foundation/InputManager.h"
#include "foundation/SoundManager.h"
#include "pieces/Potential.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::HapticTypes;
using Enums::SoundType;
using Platform::GameObject;
using Platform::ScriptedInput;
using Platform::Vector2;
using Platform::Vector3;

const std::vector<std::string> kStill = {
    "OGYG",
    "GOBR",
    "GRPR",
    "YPOP",
};

char Letter(DotType type) {
    switch (type) {
    case DotType::Blue: return 'B';
    case DotType::Green: return 'G';
    case DotType::Orange: return 'O';
    case DotType::Purple: return 'P';
    case DotType::Red: return 'R';
    case DotType::Yellow: return 'Y';
    case DotType::Lock: return 'L';
    case DotType::Wall: return 'W';
    default: return '?';
    }
}

// A camera framing the board at 100 pixels per unit, frames of 0.02 s (one
// physics step each), a touch reader, and a board built and waiting.
class BoardSlideTest : public BoardTest {
protected:
    BoardSlideTest() {
        MakeBoardCamera(kCentre);
        driver.setFrameSeconds(0.02);
        input = GameObject::Create("Input")->AddComponent<InputTouch::InputManager>();
        input->range = 0.2f;
        // The possible-move check answers with the top row's move (slid one
        // cell it lines up three greens in column 0), so the board never
        // shuffles itself between these slides.
        SmartDrop::OnSmartDrop.attach(this, [](Board*, SmartDropSnapshot&) {
            Potential move;
            move.originPos = {1, 3};
            move.color = DotType::Green;
            move.neighbors = {{0, 1}, {0, 2}, {1, 3}};
            std::vector<Potential> moves{move};
            Board::OnGamePotentialLight.raise(moves);
        });
    }
    ~BoardSlideTest() override { SmartDrop::OnSmartDrop.detachAll(this); }

    // The level built with 20 moves and a goal that is never met; the
    // pieces on the layer the press looks for.
    Board* Play(std::vector<std::string> rows = kStill, bool puzzle = false,
                const std::function<void(LevelSO&)>& edit = {}) {
        auto level = LevelFrom(rows);
        level->isPuzzleLevel = puzzle;
        level->boxCount = 1;
        if (edit) edit(*level);
        board = BuildBoard(level);
        board->layerM = 1 << 6;
        for (const auto& entry : board->currentDots) {
            if (entry) entry->setLayer(6);
        }
        Board::OnLoadMoveCount.raise(20);
        driver.advanceSeconds(1.1); // the start-up steps open input
        EXPECT_EQ(board->gameType, GameType::Wait);
        return board;
    }

    static Vector2 Screen(Vector2 world) {
        return {540.0f + (world.x - kCentre.x) * 100.0f, 960.0f + (world.y - kCentre.y) * 100.0f};
    }
    void Press(Vector2 world) {
        finger = world;
        ScriptedInput::Press(Screen(world));
        driver.advance(1);
    }
    // The finger moves to `to` in equal steps, one frame each.
    void DragTo(Vector2 to, int steps = 10) {
        const Vector2 from = finger;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            finger = Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            ScriptedInput::Move(Screen(finger));
            driver.advance(1);
        }
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) {
            ScriptedInput::Move(Screen(finger));
            driver.advance(1);
        }
    }
    void Release() {
        ScriptedInput::Release(Screen(finger));
        driver.advance(1);
    }
    // A whole slide: press, drag, a still finger, release.
    void Slide(Vector2 from, Vector2 to) {
        Press(from);
        DragTo(to);
        Hold(4);
        Release();
    }
    // Long enough for the snap, the turn, a slide-back and the return to Wait.
    void Settle() { driver.advanceSeconds(1.2); }

    std::string Row(int y) const {
        std::string text;
        for (int x = 0; x < board->levelWidth(); ++x) {
            const Dot* piece = PieceAt(*board, x, y);
            text += piece ? Letter(piece->dotType) : '.';
        }
        return text;
    }
    std::string Column(int x) const {
        std::string text;
        for (int y = 0; y < board->levelHeight(); ++y) {
            const Dot* piece = PieceAt(*board, x, y);
            text += piece ? Letter(piece->dotType) : '.';
        }
        return text;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = board->levelHeight() - 1; y >= 0; --y) rows.push_back(Row(y));
        return rows;
    }
    // Every piece's position as it stands now, by object.
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> all;
        for (const auto& entry : board->currentDots) all.push_back(entry->transform()->position());
        return all;
    }

    static constexpr Vector2 kCentre{1.5f, 1.5f};
    InputTouch::InputManager* input = nullptr;
    Board* board = nullptr;
    Vector2 finger{};
    EventSpy<UserInterface::UIManager::GameMaskPanel> masks{UserInterface::UIManager::onMaskPanel};
    EventSpy<Haptic::HapticManager::GameHaptic> haptics{Haptic::HapticManager::OnHaptic};
    EventSpy<Sound::SoundManager::eventSFX> sounds{Sound::SoundManager::onSFX};

    std::size_t Count(HapticTypes type) const {
        std::size_t n = 0;
        for (const auto& [t] : haptics.calls()) n += t == type;
        return n;
    }
    std::size_t Count(SoundType type) const {
        std::size_t n = 0;
        for (const auto& [t, pitch] : sounds.calls()) n += t == type;
        return n;
    }
};

// ---- Rows and columns with wrap-around ------------------------------------------------

struct RunCase {
    const char* name;
    Vector2 from;
    Vector2 to;
    bool isRow;
    int index;         // the row's y or the column's x
    const char* after; // left to right, or bottom to top
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name << ": " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << ", "
         << (c.isRow ? "row " : "column ") << c.index << " becomes " << c.after;
}

class SlideRunTest : public BoardSlideTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(SlideRunTest, ThePressedRunShiftsWithWrapAroundAndTheRestStays) {
    const RunCase& c = GetParam();
    Play(kStill, /*puzzle=*/true);
    const std::vector<std::string> before = Rows();

    Slide(c.from, c.to);
    Settle();

    EXPECT_EQ(c.isRow ? Row(c.index) : Column(c.index), c.after);
    // Everything off the run is where it was.
    const std::vector<std::string> after = Rows();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (c.isRow ? y == c.index : x == c.index) continue;
            EXPECT_EQ(after[3 - y][x], before[3 - y][x]) << "cell " << x << "," << y;
        }
    }
    // Every piece ends on a whole cell of its own.
    for (const Vector3& p : Positions()) {
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
    }
    EXPECT_EQ(board->moveCount, 19);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SlideRunTest,
    ::testing::Values(RunCase{"RowRightOne", {1, 1}, {2, 1}, true, 1, "RGRP"},
                      RunCase{"RowRightThreeWrapsToLeftOne", {1, 1}, {4, 1}, true, 1, "RPRG"},
                      RunCase{"RowLeftOne", {2, 1}, {1, 1}, true, 1, "RPRG"},
                      RunCase{"RowLeftTwoFromTheEnd", {3, 1}, {1, 1}, true, 1, "PRGR"},
                      RunCase{"BottomRowRightTwo", {0, 0}, {2, 0}, true, 0, "OPYP"},
                      RunCase{"ColumnUpOne", {1, 1}, {1, 2}, false, 1, "GPRO"},
                      RunCase{"ColumnDownOne", {1, 2}, {1, 1}, false, 1, "ROGP"},
                      RunCase{"ColumnUpThreeWrapsToDownOne", {1, 0}, {1, 3}, false, 1, "ROGP"},
                      RunCase{"TopOfColumnDownTwo", {3, 3}, {3, 1}, false, 3, "RGPR"}),
    CaseNames(&RunCase::name));

TEST_F(BoardSlideTest, DuringTheDragTheRunFollowsTheFingerAndWrapsInsideTheRow) {
    Play();
    Press({1, 1});
    DragTo({2.5f, 1});
    Hold(1);
    // The pressed piece keeps its offset to the finger; each other piece of
    // the row keeps its distance, wrapped into [0, 4).
    const Dot* pressed = Inside(board).firstDot.get();
    ASSERT_NE(pressed, nullptr);
    EXPECT_NEAR(pressed->transform()->position().x, 2.5f, 1e-4f);
    for (const auto& entry : Inside(board).dotLine) {
        const auto* piece = entry->GetComponent<Dot>();
        const float x = entry->transform()->position().x;
        EXPECT_NEAR(x, std::fmod(piece->x + 1.5f + 4.0f, 4.0f), 1e-4f) << "piece from column " << piece->x;
        EXPECT_FLOAT_EQ(entry->transform()->position().y, 1.0f);
    }
    // The column of the pressed piece stays.
    for (const auto& entry : Inside(board).dotColumn) {
        if (entry.get() == pressed->gameObject()) continue;
        EXPECT_FLOAT_EQ(entry->transform()->position().x, 1.0f);
    }
}

TEST_F(BoardSlideTest, TheFirstAxisPastTheThresholdLocksAndTheOtherNeverMoves) {
    Play(kStill, /*puzzle=*/true);
    Press({1, 1});
    DragTo({2, 1});
    DragTo({2, 3}); // then up: the row keeps the lock
    Hold(4);
    Release();
    Settle();
    EXPECT_EQ(Row(1), "RGRP");
    EXPECT_EQ(Column(2), "ORBY"); // the pressed piece's new column, otherwise as before
    EXPECT_EQ(Column(1), "PGOG");
}

TEST_F(BoardSlideTest, ThePressedCellWrapsIntoTheBoardWithHalvesGoingToEven) {
    const struct {
        float x;
        int column;
    } cases[] = {{-0.4f, 0}, {-1.5f, 2}, {2.5f, 2}, {3.5f, 0}, {0.4f, 0}};
    Play();
    Dot* piece = PieceAt(*board, 0, 1);
    ASSERT_NE(piece, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        piece->transform()->setPosition(Vector3{c.x, 1.0f, 0.0f});
        Press({c.x, 1.0f});
        ASSERT_EQ(Inside(board).firstDot.get(), piece);
        EXPECT_EQ(Inside(board).firstDotStartPos, (Platform::Vector2Int{c.column, 1}));
        Release();
        driver.advance(1);
    }
}

// ---- What a run is --------------------------------------------------------------------

TEST_F(BoardSlideTest, AHoleCutsTheRowSoOnlyThePressedStretchSlides) {
    Play({"OGYG", "GOBR", "GR.R", "YPOP"}, /*puzzle=*/true);
    Press({0, 1});
    EXPECT_EQ(Inside(board).dotLine.size(), 2u);
    EXPECT_EQ(Inside(board).dotColumn.size(), 4u);
    DragTo({1, 1});
    Hold(4);
    Release();
    Settle();
    EXPECT_EQ(Row(1), "RG.R");
}

struct LockCase {
    const char* name;
    const char* sides;    // the lock's closed sides at (3, 1)
    std::size_t rowRun;   // pieces in the row run of (1, 1)
    const char* rowAfter; // after a drag one cell right
    std::size_t shakes;   // Long haptics and PreventLock sounds
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name << ": sides " << c.sides << ", row run " << c.rowRun << ", row becomes " << c.rowAfter << ", "
         << c.shakes << " shakes";
}

class SlideLockTest : public BoardSlideTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SlideLockTest, ALockFacingThePressedCellStopsTheWholeRowAndShakesItsSide) {
    const LockCase& c = GetParam();
    Play(kStill, /*puzzle=*/true, [&](LevelSO& level) { level.column(3)[1].lockLevel = c.sides; });
    // The lock's side pictures, one per letter.
    Dot* lock = PieceAt(*board, 3, 1);
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->lockHolder);
    for (const std::string side : {"L", "R"}) {
        const auto& sides = lock->lockHolder->children();
        if (std::none_of(sides.begin(), sides.end(), [&](GameObject* o) { return o->name() == side; }))
            GameObject::Create(side, lock->lockHolder->transform());
    }

    Press({1, 1});
    EXPECT_EQ(Inside(board).dotLine.size(), c.rowRun);
    EXPECT_EQ(Inside(board).dotColumn.size(), 4u); // the column is not affected
    DragTo({2, 1});
    Hold(4);
    Release();
    Settle();
    EXPECT_EQ(Row(1), c.rowAfter);
    EXPECT_EQ(Count(HapticTypes::Long), c.shakes);
    EXPECT_EQ(Count(SoundType::PreventLock), c.shakes);
}

INSTANTIATE_TEST_SUITE_P(Locks, SlideLockTest,
                         ::testing::Values(LockCase{"ClosedTowardsThePress", "L", 0, "GRPL", 1},
                                           LockCase{"ClosedAwayFromThePress", "R", 3, "PGRL", 0}),
                         CaseNames(&LockCase::name));

TEST_F(BoardSlideTest, RunPiecesCarryGhostCopiesOneRunLengthAwayUntilTheTurnEnds) {
    Play();
    GameObject* ghostTemplate = GameObject::Create("Ghost");
    for (const auto& entry : board->currentDots) entry->GetComponent<Dot>()->ghostOBJ = ghostTemplate;

    Press({1, 1});
    const Dot* left = PieceAt(*board, 0, 1);
    ASSERT_NE(left, nullptr);
    std::vector<float> xs;
    for (GameObject* ghost : left->ghostObJHolder->gameObject()->children()) {
        if (ghost->transform()->position().y == 1.0f) xs.push_back(ghost->transform()->position().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{-4.0f, 4.0f}));
    // A piece off both runs has none.
    EXPECT_EQ(PieceAt(*board, 3, 3)->ghostObJHolder->childCount(), 0);

    // Dragged along, the ghosts follow their piece.
    DragTo({2, 1});
    Hold(1);
    const float at = left->transform()->position().x;
    for (GameObject* ghost : left->ghostObJHolder->gameObject()->children()) {
        if (ghost->transform()->position().y != 1.0f) continue;
        EXPECT_NEAR(std::fabs(ghost->transform()->position().x - at), 4.0f, 1e-4f);
    }

    Hold(4);
    Release();
    Settle();
    for (const auto& entry : board->currentDots) {
        EXPECT_EQ(entry->GetComponent<Dot>()->ghostObJHolder->childCount(), 0) << entry->name();
    }
}

struct TutorialCase {
    const char* name;
    Enums::TutorialType step;
    std::size_t rowRun;
    std::size_t columnRun;
};

void PrintTo(const TutorialCase& c, std::ostream* out) {
    *out << c.name << ": tutorial step " << static_cast<int>(c.step) << ", row run " << c.rowRun << ", column run "
         << c.columnRun;
}

class SlideTutorialTest : public BoardSlideTest, public ::testing::WithParamInterface<TutorialCase> {
protected:
    ~SlideTutorialTest() override { UserInterface::TutorialManagerEvents::OnSetTutorialType.detachAll(this); }
};

TEST_P(SlideTutorialTest, ATutorialStepForbidsTheAxesItDoesNotTeach) {
    const TutorialCase& c = GetParam();
    Play(kStill, /*puzzle=*/true);
    UserInterface::TutorialManagerEvents::OnSetTutorialType.attach(this, [&] { return c.step; });
    Press({1, 1});
    EXPECT_EQ(Inside(board).dotLine.size(), c.rowRun);
    EXPECT_EQ(Inside(board).dotColumn.size(), c.columnRun);
    EXPECT_EQ(Inside(board).isLocking, c.rowRun == 0 || c.columnRun == 0);
    DragTo({2, 1});
    Hold(4);
    Release();
    Settle();
    EXPECT_EQ(Row(1), c.rowRun ? "RGRP" : "GRPR");
    // A drag along a forbidden axis still snaps and runs a turn: its move is spent.
    EXPECT_EQ(board->moveCount, 19);
}

INSTANTIATE_TEST_SUITE_P(Steps, SlideTutorialTest,
                         ::testing::Values(TutorialCase{"NoLesson", Enums::TutorialType::Null, 4, 4},
                                           TutorialCase{"ColumnsOnly", Enums::TutorialType::BeginningSec, 0, 4},
                                           TutorialCase{"RowsOnly", Enums::TutorialType::Beginning, 4, 0},
                                           TutorialCase{"Neither", Enums::TutorialType::RocketFinger, 0, 0}),
                         CaseNames(&TutorialCase::name));

TEST_F(BoardSlideTest, TheEndsOfTheRunAreMarkedOncePerPressAndTheMarkersGoAtTheRelease) {
    Play();
    EventSpy gradients{Board::onTileGradient};
    // The tiles' part: each marked end adds one marker to the board's list.
    Board::onTileGradient.attach(this, [](Enums::Movement, int, int, ObjectList& list) {
        list.push_back(GameObject::Create("Marker"));
    });
    Press({1, 2});
    DragTo({1, 3});
    Hold(3);
    ASSERT_EQ(gradients.count(), 2u);
    const auto end = [&](std::size_t i) {
        const auto& [movement, x, y, list] = gradients.calls()[i];
        return std::make_tuple(movement, x, y);
    };
    EXPECT_EQ(end(0), std::make_tuple(Enums::Movement::Down, 1, 0));
    EXPECT_EQ(end(1), std::make_tuple(Enums::Movement::Top, 1, 3));
    EXPECT_EQ(Inside(board).gradientList.size(), 2u);
    Release();
    EXPECT_TRUE(Inside(board).gradientList.empty());
    Settle();
    EXPECT_EQ(gradients.count(), 2u);
    Board::onTileGradient.detachAll(this);
}

// ---- Release and snap -----------------------------------------------------------------

TEST_F(BoardSlideTest, TheReleaseSnapsTheRunToWholeCellsInATenthOfASecond) {
    Play(kStill, /*puzzle=*/true);
    Press({1, 1});
    DragTo({2.7f, 1});
    Hold(4);
    Dot* pressed = Inside(board).firstDot.get();
    ASSERT_NE(pressed, nullptr);
    Release();
    EXPECT_EQ(board->gameType, GameType::Wait); // the snap starts in the next frame
    EXPECT_EQ(masks.count(), 0u);

    driver.advance(1);
    EXPECT_EQ(board->gameType, GameType::Play);
    ASSERT_EQ(masks.count(), 1u);
    EXPECT_TRUE(std::get<0>(masks.last()));
    driver.advance(2);
    const float midway = pressed->transform()->position().x;
    EXPECT_GT(midway, 2.7f);
    EXPECT_LT(midway, 3.0f);

    driver.advance(3); // 0.1 s after the snap started
    EXPECT_FLOAT_EQ(pressed->transform()->position().x, 3.0f);
    EXPECT_EQ(Row(1), "PRGR"); // the grid rebuilt at once
    Settle();
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_FALSE(std::get<0>(masks.last()));
}

TEST_F(BoardSlideTest, TheTurnFollowsTheSnapEvenWhenThePressedPieceGoesMeanwhile) {
    Play(kStill, /*puzzle=*/true);
    Press({1, 1});
    DragTo({2.6f, 1});
    Hold(4);
    GameObject* pressed = Inside(board).firstDot->gameObject();
    Release();
    driver.advance(1);
    ASSERT_EQ(board->gameType, GameType::Play);
    GameObject::Destroy(pressed);
    Settle();
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_FALSE(std::get<0>(masks.last()));
    EXPECT_EQ(board->moveCount, 19);
}

struct ThrowCase {
    const char* name;
    int dragFrames; // frames for the drag from x = 0 to 1.47
    int holdFrames; // a still finger before the release
    const char* rowAfter;
};

void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name << ": drag " << c.dragFrames << " frames, hold " << c.holdFrames << ", row becomes " << c.rowAfter;
}

class SlideThrowTest : public BoardSlideTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SlideThrowTest, AFlickCarriesThePressedPieceForOnePhysicsStepBeforeTheSnap) {
    const ThrowCase& c = GetParam();
    Play(kStill, /*puzzle=*/true);
    Press({0, 1});
    DragTo({1.47f, 1}, c.dragFrames);
    Hold(c.holdFrames);
    Release();
    Settle();
    EXPECT_EQ(Row(1), c.rowAfter);
}

INSTANTIATE_TEST_SUITE_P(Throws, SlideThrowTest,
                         ::testing::Values(ThrowCase{"FastFlickEndsOneCellFurther", 4, 0, "PRGR"},
                                           ThrowCase{"StillFingerEndsOnTheNearestCell", 10, 5, "RGRP"}),
                         CaseNames(&ThrowCase::name));

// ---- A slide that matched nothing ----------------------------------------------------

struct RevertCase {
    const char* name;
    bool puzzle;
    const char* rowAfter;
    int moves;
    std::size_t noMatchHaptics;
};

void PrintTo(const RevertCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.puzzle ? "puzzle" : "normal") << " level, row becomes " << c.rowAfter << ", "
         << c.moves << " moves left";
}

class SlideRevertTest : public BoardSlideTest, public ::testing::WithParamInterface<RevertCase> {};

TEST_P(SlideRevertTest, ANormalLevelSlidesTheMoveBackAPuzzleLevelKeepsItAndSpendsTheMove) {
    const RevertCase& c = GetParam();
    Play(kStill, c.puzzle);
    Slide({1, 1}, {3, 1});
    Settle();
    EXPECT_EQ(Row(1), c.rowAfter);
    EXPECT_EQ(Rows()[0], "OGYG");
    EXPECT_EQ(board->moveCount, c.moves);
    EXPECT_EQ(Count(HapticTypes::NoMatchHaptic), c.noMatchHaptics);
    for (const Vector3& p : Positions()) EXPECT_FLOAT_EQ(p.x, std::round(p.x));
    // The turn ended: input open, the interface uncovered.
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_FALSE(std::get<0>(masks.last()));
}

INSTANTIATE_TEST_SUITE_P(Levels, SlideRevertTest,
                         ::testing::Values(RevertCase{"Normal", false, "GRPR", 20, 1},
                                           RevertCase{"Puzzle", true, "PRGR", 19, 0}),
                         CaseNames(&RevertCase::name));

TEST_F(BoardSlideTest, AfterASlideBackTheNextSlideStartsFromTheRestoredBoard) {
    Play();
    Slide({1, 1}, {2, 1});
    Settle();
    ASSERT_EQ(Row(1), "GRPR");
    Slide({1, 2}, {1, 3}); // a column this time
    Settle();
    EXPECT_EQ(Column(1), "PROG");
    EXPECT_EQ(Count(HapticTypes::NoMatchHaptic), 2u);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

// ---- Walls ---------------------------------------------------------------------------------

// Two walls in row 1: no slide of that row matches anything.
const std::vector<std::string> kWallRow = {
    "OGYG",
    "GOBR",
    "GwwR",
    "YPOP",
};

TEST_F(BoardSlideTest, AWallSlideIsNeverSlidBackAndItsWallsAreFixedWhereTheyEnd) {
    Play(kWallRow);
    Press({1, 1});
    // While the finger is down the walls are ordinary cells of the run.
    EXPECT_EQ(board->spaceEnum(1, 1), Enums::TileKind::Dot);
    EXPECT_EQ(board->spaceEnum(2, 1), Enums::TileKind::Dot);
    EXPECT_EQ(Inside(board).wallDirection, Enums::WallDirection::Horizontal);
    DragTo({2, 1});
    Hold(4);
    Release();
    driver.advanceSeconds(2.5); // the snap, the wall slide's 1.3 s wait, the end of the turn

    EXPECT_EQ(Row(1), "RGWW");
    EXPECT_EQ(board->moveCount, 19);
    EXPECT_EQ(Count(HapticTypes::NoMatchHaptic), 0u);
    EXPECT_EQ(board->spaceEnum(1, 1), Enums::TileKind::Dot);
    EXPECT_EQ(board->spaceEnum(2, 1), Enums::TileKind::Wall);
    EXPECT_EQ(board->spaceEnum(3, 1), Enums::TileKind::Wall);
    EXPECT_EQ(Inside(board).wallDirection, Enums::WallDirection::Null);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

// A press that ends without a snap starts no turn: the next plain slide
// that matches nothing is slid back as usual.
TEST_F(BoardSlideTest, AColumnDragOnARowOfWallsMovesNothingAndTheNextSlideStillSlidesBack) {
    Play(kWallRow);
    const std::vector<std::string> before = Rows();
    Slide({1, 1}, {1, 2});
    Settle();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(board->moveCount, 20);
    EXPECT_EQ(board->spaceEnum(1, 1), Enums::TileKind::Wall);
    EXPECT_EQ(board->spaceEnum(2, 1), Enums::TileKind::Wall);

    Slide({0, 2}, {1, 2});
    driver.advanceSeconds(2.5);
    EXPECT_EQ(Row(2), "GOBR");
    EXPECT_EQ(board->moveCount, 20);
    EXPECT_EQ(Count(HapticTypes::NoMatchHaptic), 1u);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

// ---- Gestures that start no turn ---------------------------------------------------------

TEST_F(BoardSlideTest, ATapOnAPlainPieceStartsNoTurnAndTheNextSlideStillWorks) {
    Play(kStill, /*puzzle=*/true);
    EventSpy restarts{UserInterface::TutorialManagerEvents::OnRestartTutorial};
    const std::vector<Vector3> before = Positions();
    Press({1, 1});
    Release();
    Settle();
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(masks.count(), 0u);
    EXPECT_EQ(board->moveCount, 20);
    EXPECT_EQ(restarts.count(), 1u); // 0.5 s after the release

    Slide({1, 2}, {2, 2});
    Settle();
    EXPECT_EQ(Row(2), "RGOB");
    EXPECT_EQ(board->moveCount, 19);
}

// A tap on a special piece: the finger's small drift is undone as the piece
// glides back to its cell in 0.25 s; only then does it go off. No snap
// follows, and the turn ends with one move spent.
TEST_F(BoardSlideTest, ATapOnARocketGlidesItBackThenSetsItOffWithoutASnap) {
    // The real smart drop colours the row the rocket clears.
    SmartDrop::OnSmartDrop.detachAll(this);
    GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
    Play({"OGYG", "GOBR", "GhPR", "YPOP"});
    const Platform::Ref<Dot> rocket = PieceAt(*board, 1, 1);
    ASSERT_EQ(rocket->dotType, DotType::HorRocket);
    Press({1.0f, 1.0f});
    DragTo({1.06f, 1.04f}, 3); // within the tap's square
    Release();
    EXPECT_EQ(board->gameType, GameType::Play);
    ASSERT_GE(masks.count(), 1u);
    EXPECT_EQ(std::get<0>(masks.calls().back()), true) << "the interface is covered for the turn";
    const std::string rowBefore = Row(1);

    driver.advanceSeconds(0.2);
    EXPECT_FALSE(rocket->isExp) << "still gliding back";
    EXPECT_NEAR(rocket->transform()->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(rocket->transform()->position().y, 1.0f, 0.01f);
    EXPECT_EQ(Row(1), rowBefore) << "no snap moved the row";
    driver.advanceSeconds(0.08);
    EXPECT_FALSE(rocket) << "back in its cell, it went off and left the board";

    driver.advanceSeconds(4.0);
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_EQ(board->moveCount, 19);
}

TEST_F(BoardSlideTest, AGestureWhosePressLandedOnTheInterfaceMovesAndSnapsNothing) {
    Play(kStill, /*puzzle=*/true);
    // A tap on a piece first: the board keeps nothing of it for later.
    Press({1, 1});
    Release();
    driver.advance(2);

    // An interface image over the whole board takes the next press.
    Platform::Canvas* canvas = Platform::Canvas::Create("Canvas");
    Platform::RectTransform* rt = Platform::RectTransform::Create("Button", canvas);
    rt->place({0.5f, 0.5f}, {0, 0}, {800, 800});
    rt->gameObject()->AddComponent<Platform::Image>();

    const std::vector<Vector3> before = Positions();
    Press({1, 1});
    DragTo({3, 1});
    Hold(4);
    Release();
    Settle();
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(Row(1), "GRPR");
    EXPECT_EQ(masks.count(), 0u);
    EXPECT_EQ(board->moveCount, 20);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

TEST_F(BoardSlideTest, ATapWithTheSlideJokerArmedCoversTheInterfaceButStartsNoTurn) {
    Play(kStill, /*puzzle=*/true);
    Inside(board).isSlide = true;
    Press({1, 1});
    Release();
    EXPECT_EQ(masks.count(), 1u);
    driver.advanceSeconds(0.8);
    ASSERT_EQ(masks.count(), 2u);
    EXPECT_TRUE(std::get<0>(masks.last()));
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_EQ(board->moveCount, 20);
}

struct ClosedCase {
    const char* name;
    GameStatus status;
    int moves;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    static const char* const statuses[] = {"Play", "Success", "Fail"};
    *out << c.name << ": status " << statuses[static_cast<int>(c.status)] << ", " << c.moves << " moves";
}

class SlideClosedTest : public BoardSlideTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(SlideClosedTest, AFinishedLevelOrOneWithoutMovesTakesNoSlide) {
    const ClosedCase& c = GetParam();
    Play(kStill, /*puzzle=*/true);
    board->status = c.status;
    board->moveCount = c.moves;
    const std::vector<Vector3> before = Positions();
    Slide({1, 1}, {3, 1});
    Settle();
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(masks.count(), 0u);
    EXPECT_EQ(board->moveCount, c.moves);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

INSTANTIATE_TEST_SUITE_P(Closed, SlideClosedTest,
                         ::testing::Values(ClosedCase{"Won", GameStatus::Success, 12},
                                           ClosedCase{"Lost", GameStatus::Fail, 0},
                                           ClosedCase{"LostWithMovesLeft", GameStatus::Fail, 5},
                                           ClosedCase{"NoMovesLeft", GameStatus::Play, 0}),
                         CaseNames(&ClosedCase::name));

// ---- Feedback --------------------------------------------------------------------------

TEST_F(BoardSlideTest, EachCellPassedTicksOnceAndAStillFingerTicksNoMore) {
    Play();
    Press({0, 1});
    DragTo({2, 1}, 8); // quarter cells: the piece stands at 0, 0.5, 0.75, 1, 1.25, ...
    Hold(1);           // the run catches up with the finger
    EXPECT_EQ(Count(HapticTypes::SlideHaptic), 3u); // cells 0, 1 and 2
    Hold(10);
    EXPECT_EQ(Count(HapticTypes::SlideHaptic), 3u);
}

TEST_F(BoardSlideTest, ASteadyDragIsQuietAfterItsFirstSoundAndASuddenFlickPlaysTheSlide) {
    Play();
    Press({0, 1});
    DragTo({0.8f, 1}, 40); // 2 units a second, steadily
    EXPECT_LE(Count(SoundType::SmallSlide) + Count(SoundType::Slide), 1u);
    const std::size_t before = Count(SoundType::Slide);
    DragTo({3.3f, 1}, 12); // about 10 units a second
    EXPECT_GT(Count(SoundType::Slide), before);
}

} // namespace
} // namespace Ostrel::Testing
