// Jokers on a built board, armed as the joker bar arms them
// (Board.onCheckJoker) and applied by a real touch through the touch
// reader: the hammer on a dot and on a special piece, the row and column
// sweeps with their timelines and hit order, a sweep that sets special
// pieces off and still refills once, the shuffle holding the board until
// its own turn ends, the slide joker's slide that stays, the cells a joker
// refuses, and a level left while a joker is under way.

#include "board/BoardCamera.h"
#include "board/BoardFixture.h"
#include "events/JokerManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/InputManager.h"
#include "pieces/PopUpManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::GameType;
using Enums::JokerType;
using Enums::TileKind;
using Joker::JokerManagerEvents;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;
using PopUp::PopUpManagerEvents;

using CountSpy = EventSpy<JokerManagerEvents::GameJokerCount>;
using DarkSpy = EventSpy<JokerManagerEvents::GameSetJokerDarkPanel>;
using HitSpy = EventSpy<Board::GameCleanBubbleIfSizeMatches>;

// Rows of `width` cells, each cell's colour two steps on from the one below
// it and one from the one on its left: no two neighbours share a colour, and
// sliding a row by one cell still leaves none.
std::vector<std::string> NoGroups(int width, int height) {
    // The index (c + 2r) % 6 grows by 1 per column and by 2 per row, so neighbours differ by 1 or
    // 2 and never by a multiple of 6. Sliding a row by one cell turns the vertical difference into
    // 1 or 3. NoGroups(5, 5) has the bottom row "BGOPR" and the top row "OPRYB".
    const std::string colours = "BGOPRY";
    std::vector<std::string> rows;
    // r is the board's y, counted from the bottom, while rows are written top to bottom, so the
    // highest row has to be pushed first.
    for (int r = height - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < width; ++c) row += colours[static_cast<std::size_t>((c + 2 * r) % 6)];
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // The distance takes in z as well, although the failure text prints x and y only. A distance
    // equal to the tolerance passes.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x
                                         << ", " << expected.y << ")";
}

// Puts `piece` on cell (x, y) of rows written top to bottom.
void Put(std::vector<std::string>& rows, int x, int y, char piece) {
    // y counts from the bottom and the vector from the top: in five rows, y 0 is index 4 and y 4
    // is index 0. The cell must lie inside the rows, since the unsigned subtraction would wrap for
    // a larger y.
    rows[rows.size() - 1 - static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = piece;
}

// Holds what the joker tests share. The order is the same in nearly all of them: Ready builds a
// resting board, spies are attached, Board.onCheckJoker arms the joker, Tap or DragRow touches the
// board, and the frame driver moves the game clock while the test samples it. Checks made before
// and after an expected moment bracket it by a few frames.
class JokerBoardTest : public BoardTest {
protected:
    JokerBoardTest() {
        smartDrop = GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
        MakeBoardCamera(Vector2(0.0f, 0.0f));
        // One frame is 0.02 s, so 50 frames make a second and a limit of 200 frames is 4 s. The
        // time windows below are wider than a frame and would have to grow with it.
        driver.setFrameSeconds(0.02);
        GameObject::Create("Input")->AddComponent<InputTouch::InputManager>()->range = 0.2f;
    }

    // Builds a level from the rows and brings it to rest with ten moves left. Spies are attached
    // after this call so that they do not count what the build itself raises.
    Board* Ready(const std::vector<std::string>& rows, bool puzzle = false) {
        auto level = LevelFrom(rows);
        level->grassCount = 1; // a goal nothing counts down: the level plays on
        level->isPuzzleLevel = puzzle;
        board = BuildBoard(level);
        // Ten is the number the tests compare with later: still 10 when a turn was free, 9 when it
        // cost a move.
        board->moveCount = 10;
        // 1.1 s is 55 frames; what the build scheduled within that time has run before the board
        // is declared at rest.
        driver.advanceSeconds(1.1);
        // Set by hand because a joker chosen while the board is in Play is not armed, and because
        // RunTurnToEnd takes Wait as the sign of a finished turn.
        board->gameType = GameType::Wait;
        return board;
    }

    // One cell is 100 pixels and cell (0, 0) lies at pixel (540, 960), so cell (3, 2) is at (840,
    // 1160). This holds only with the camera at the origin, where the constructor puts it.
    static Vector2 Screen(float x, float y) { return {540.0f + x * 100.0f, 960.0f + y * 100.0f}; }
    // Press and release on cell (x, y); pressedAt is the press's frame.
    void Tap(int x, int y) {
        // Press and release each get a frame of their own, so the touch reader sees two separate
        // states. The time is read between them; after the release it would be one frame, 0.02 s,
        // too late for the tests that measure from the touch.
        Platform::ScriptedInput::Press(Screen(float(x), float(y)));
        driver.advance(1);
        pressedAt = Platform::Time::time();
        Platform::ScriptedInput::Release(Screen(float(x), float(y)));
        driver.advance(1);
    }
    // Press on (x, y), drag along the row by `cells`, a tenth of a cell a frame, and let go.
    void DragRow(int x, int y, float cells) {
        const float fx = float(x);
        Platform::ScriptedInput::Press(Screen(fx, float(y)));
        driver.advance(1);
        // A drag of 1 cell gives 10 moves of 10 pixels and one of 2 cells gives 20. The cast drops
        // what is left over, so a length that is not a whole number of tenths would make its last
        // bit of way at the release.
        const int steps = static_cast<int>(cells * 10.0f);
        for (int i = 1; i <= steps; ++i) {
            Platform::ScriptedInput::Move(Screen(fx + float(i) * 0.1f, float(y)));
            driver.advance(1);
        }
        Platform::ScriptedInput::Release(Screen(fx + cells, float(y)));
        driver.advance(1);
    }
    // Seconds since `from` (the game clock).
    static double Since(double from) { return Platform::Time::time() - from; }
    // The turn a release starts (its snap comes a frame later), run to its end.
    bool RunTurnToEnd(int maxFrames = 1500) {
        // Right after a release the board still stands in Wait, so asking at once would report a
        // turn that has not begun as finished. After the three frames the wait gives up at
        // maxFrames, by default 1500 or 30 s, and the result is then false.
        driver.advance(3);
        return driver.runUntil([&] { return board->gameType == GameType::Wait; }, maxFrames);
    }
    // Used after a turn to show that the refill left no hole: one cell without a piece is enough
    // for false.
    bool AllCellsFilled() const {
        for (int x = 0; x < board->levelWidth(); ++x) {
            for (int y = 0; y < board->levelHeight(); ++y) {
                if (!PieceAt(*board, x, y)) return false;
            }
        }
        return true;
    }
    // The hits of one line in the order they came.
    static std::vector<Vector2Int> HitsOn(const HitSpy& hits, int x, int y) {
        // A negative coordinate matches any value: (-1, 2) takes the whole of row 2 and (2, -1)
        // the whole of column 2. Repeated hits are kept, so a size check also notices a cell hit
        // twice.
        std::vector<Vector2Int> line;
        for (const auto& [hx, hy] : hits.calls()) {
            if ((x < 0 || hx == x) && (y < 0 || hy == y)) line.push_back({hx, hy});
        }
        return line;
    }

    SmartDrop* smartDrop = nullptr;
    // A plain pointer that does not notice its board being destroyed. Tests that run several cases
    // destroy the old board and let Ready set the new one.
    Board* board = nullptr;
    // Set by Tap only; DragRow leaves it alone. Tests copy it at once because the next Tap
    // overwrites it.
    double pressedAt = 0.0;
};

// ---- The hammer -----------------------------------------------------------------------------------

TEST_F(JokerBoardTest, the_hammer_destroys_the_touched_dot_after_one_point_eight_seconds_and_spends_no_move) {
    Ready(NoGroups(5, 5));
    CountSpy counts(JokerManagerEvents::onJokerCount);
    HitSpy hits(Board::OnCleanBubbleIfSizeMatches);
    EventSpy hammer(PopUpManagerEvents::OnSetJokerHammerAnimation);
    Board::onCheckJoker.raise(JokerType::Hammer);
    // A handle turns false once its object is gone, so it can still be asked after the hit, when a
    // raw pointer could not.
    const Platform::Ref<GameObject> target = board->matchArray(2, 2);

    Tap(2, 2);
    const double touched = pressedAt;
    ASSERT_EQ(counts.count(), 1u);
    EXPECT_EQ(std::get<0>(counts.last()), JokerType::Hammer);
    ASSERT_EQ(hammer.count(), 1u);
    EXPECT_EQ(std::get<0>(hammer.last()), Vector2(2.0f, 2.0f));
    EXPECT_EQ(board->gameType, GameType::Play) << "the hammer's turn holds the board";
    EXPECT_EQ(Inside(board)._jokerHammer, 1);
    // The joker is used up by the touch itself, while its effect is still 1.8 s away.
    EXPECT_EQ(Inside(board).joker, JokerType::Null);

    // 1.7 s and 1.85 s stand on either side of the hit at 1.8 s: nothing before it, and at most
    // three frames of delay after it.
    driver.runUntil([&] { return Since(touched) >= 1.7; }, 200);
    EXPECT_TRUE(target) << "not yet";
    EXPECT_TRUE(hits.calls().empty());
    driver.runUntil([&] { return Since(touched) >= 1.85; }, 200);
    // Destruction may be requested now and carried out at the frame's end, so either state counts
    // as destroyed.
    EXPECT_FALSE(target && !target->isDestroyRequested()) << "hit 1.8 s after the touch";
    ASSERT_FALSE(hits.calls().empty());
    EXPECT_EQ(hits.calls().front(), std::make_tuple(2, 2));

    ASSERT_TRUE(RunTurnToEnd());
    EXPECT_TRUE(AllCellsFilled());
    EXPECT_EQ(board->moveCount, 10) << "a joker's turn spends no move";
}

TEST_F(JokerBoardTest, the_hammer_on_a_special_piece_sets_it_off_as_a_tap_would) {
    auto rows = NoGroups(5, 5);
    Put(rows, 2, 2, 'h'); // a row rocket
    Ready(rows);
    EventSpy rockets(PopUpManagerEvents::onRocketVFX);
    HitSpy hits(Board::OnCleanBubbleIfSizeMatches);
    Board::onCheckJoker.raise(JokerType::Hammer);
    Tap(2, 2);
    const double touched = pressedAt;
    driver.runUntil([&] { return Since(touched) >= 1.7; }, 200);
    // The touch alone must not set the rocket off; it waits for the hammer's 1.8 s like a plain
    // dot. The next check at 2.2 s leaves 0.4 s for the rocket to cross its row.
    EXPECT_EQ(rockets.count(), 0u);
    driver.runUntil([&] { return Since(touched) >= 2.2; }, 200);
    ASSERT_EQ(rockets.count(), 1u) << "the rocket went off";
    // Exactly five hits for five cells: a missed cell and one hit twice would both show here.
    EXPECT_EQ(HitsOn(hits, -1, 2).size(), 5u) << "its whole row";
    ASSERT_TRUE(RunTurnToEnd());
    EXPECT_TRUE(AllCellsFilled());
    EXPECT_EQ(board->moveCount, 10);
}

// ---- The sweeps -----------------------------------------------------------------------------------

TEST_F(JokerBoardTest, the_toothbrush_crosses_an_eight_wide_row_in_eight_steps_and_hits_it_a_second_later_left_to_right) {
    Ready(NoGroups(8, 5));
    HitSpy hits(Board::OnCleanBubbleIfSizeMatches);
    EventSpy<Sound::SoundManagerEvents::eventSFX> sounds(Sound::SoundManagerEvents::onSFX);
    EventSpy trailHit(PopUpManagerEvents::OnSetJokerTrailHitVFX);
    EventSpy trails(PopUpManagerEvents::OnSetJokerToothBrashTrailVFX);
    GameObject* trail = GameObject::Create("Trail");
    // The brush hangs under the trail, and the event that sends it off is later checked to carry
    // this child by its name.
    GameObject::Create("Brush", trail->transform());
    // The hit may free the trail at its frame's end: asked through a handle after it.
    const Platform::Ref<GameObject> trailLeft(trail);
    // The spy stands in for the pop-up side and hands the board a trail to move; the positions
    // read below are those of this object.
    trails.answerWith([trail] { return Platform::Ref<GameObject>(trail); });
    EventSpy brushes(PopUpManagerEvents::OnToothBrashAnim);
    CountSpy counts(JokerManagerEvents::onJokerCount);

    Board::onCheckJoker.raise(JokerType::Horizontal);
    Tap(3, 2);
    const double touched = pressedAt;
    ASSERT_EQ(trails.count(), 1u);
    EXPECT_EQ(std::get<0>(trails.last()), Vector2(0.0f, 2.0f)) << "the brush enters at the row's left end";
    // Other sounds may be raised by the same touch, so the test looks for this one among them and
    // not at the last.
    EXPECT_TRUE(std::any_of(sounds.calls().begin(), sounds.calls().end(),
                            [](const auto& call) { return std::get<0>(call) == Enums::SoundType::JokerToothBrush; }));
    ASSERT_EQ(counts.count(), 1u);
    EXPECT_EQ(std::get<0>(counts.last()), JokerType::Horizontal);

    // One column each 0.2 s: about column 3 at 0.7 s, 7 at 1.5 s, and there it stays.
    driver.runUntil([&] { return Since(touched) >= 0.7; }, 200);
    EXPECT_NEAR(trail->transform()->position().x, 3.0f, 0.5f);
    driver.runUntil([&] { return Since(touched) >= 1.5; }, 200);
    EXPECT_NEAR(trail->transform()->position().x, 7.0f, 0.5f);
    // Eight steps of 0.2 s end at 1.6 s, so the trail is at rest by now and the tolerance can
    // shrink from half a cell to a thousandth.
    driver.runUntil([&] { return Since(touched) >= 1.7; }, 200);
    EXPECT_NEAR(trail->transform()->position().x, 7.0f, 1e-3f) << "the last column after eight steps";
    driver.runUntil([&] { return Since(touched) >= 1.85; }, 200);
    EXPECT_EQ(brushes.count(), 0u);
    // 1.6 s of steps and 0.3 s more make 1.9 s, which lies between the checks at 1.85 s and 1.95
    // s.
    driver.runUntil([&] { return Since(touched) >= 1.95; }, 200);
    ASSERT_EQ(brushes.count(), 1u) << "the brush leaves 0.3 s after the last step";
    EXPECT_EQ(std::get<0>(brushes.last())->name(), "Brush");
    driver.runUntil([&] { return Since(touched) >= 2.55; }, 200);
    EXPECT_TRUE(HitsOn(hits, -1, 2).empty());
    // The hit is due one second after the last step, at 2.6 s. At 2.55 s the row has no hit yet
    // and at 2.65 s it has all eight.
    driver.runUntil([&] { return Since(touched) >= 2.65; }, 200);
    const std::vector<Vector2Int> row = HitsOn(hits, -1, 2);
    ASSERT_EQ(row.size(), 8u);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(row[static_cast<std::size_t>(x)], Vector2Int(x, 2));
    ASSERT_EQ(trailHit.count(), 1u);
    EXPECT_EQ(std::get<0>(trailHit.last()), Vector2(4.5f, 2.0f)) << "the hit stands at x 4.5";
    EXPECT_TRUE(!trailLeft || trailLeft->isDestroyRequested()) << "the trail goes with the hit";

    ASSERT_TRUE(RunTurnToEnd());
    EXPECT_TRUE(AllCellsFilled());
    EXPECT_EQ(board->moveCount, 10);
    EXPECT_EQ(Inside(board)._jokerHorRocket, 1);
}

TEST_F(JokerBoardTest, the_shower_sprays_a_nine_high_column_for_a_second_steps_ten_rows_and_hits_it_top_to_bottom) {
    Ready(NoGroups(5, 9));
    HitSpy hits(Board::OnCleanBubbleIfSizeMatches);
    EventSpy showers(PopUpManagerEvents::OnShowerAnim);
    Board::onCheckJoker.raise(JokerType::Vertical);
    Tap(2, 4);
    const double touched = pressedAt;
    ASSERT_EQ(showers.count(), 1u);
    EXPECT_EQ(std::get<0>(showers.last()), Vector2(2.0f, 7.0f)) << "two rows below the top";

    // 1 s of shower, then rows 9 down to 0 in steps of 0.2 s.
    driver.runUntil([&] { return Since(touched) >= 2.95; }, 300);
    EXPECT_TRUE(HitsOn(hits, 2, -1).empty());
    driver.runUntil([&] { return Since(touched) >= 3.05; }, 300);
    const std::vector<Vector2Int> column = HitsOn(hits, 2, -1);
    ASSERT_EQ(column.size(), 9u);
    // With i from 0 to 8 the expected cells run from (2, 8) down to (2, 0), against the order in
    // which y counts.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(column[static_cast<std::size_t>(i)], Vector2Int(2, 8 - i));

    ASSERT_TRUE(RunTurnToEnd());
    EXPECT_TRUE(AllCellsFilled());
    EXPECT_EQ(board->moveCount, 10);
    EXPECT_EQ(Inside(board)._jokerVerRocket, 1);
}

TEST_F(JokerBoardTest, a_sweep_through_a_rocket_and_a_bomb_sets_both_off_and_refills_once_after_the_last) {
    struct Case {
        const char* what;
        int touchX; // where the row is touched: a plain dot or the rocket itself
    };
    // The second case touches the rocket itself. The joker must take that touch, so the rocket
    // goes off with the sweep and not a second time for the tap.
    for (const Case c : {Case{"touched on a dot", 3}, Case{"touched on the rocket", 5}}) {
        SCOPED_TRACE(c.what);
        if (board) Platform::Object::Destroy(board->gameObject());
        // One frame lets the destruction take place before the next board is built, so that the
        // two boards do not both answer the static events.
        driver.advance(1);
        auto rows = NoGroups(8, 5);
        Put(rows, 5, 2, 'v'); // a column rocket in the row
        Put(rows, 1, 2, 'b'); // a bomb in the row
        Ready(rows);
        EventSpy rockets(PopUpManagerEvents::onRocketVFX);
        EventSpy bombs(PopUpManagerEvents::onBombVFX);
        std::vector<double> refills;
        EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
        // The refills are told by the drop snapshots; counting starts from here so that none from
        // before the joker is timed.
        const std::size_t before = snapshots.count();

        Board::onCheckJoker.raise(JokerType::Horizontal);
        Tap(c.touchX, 2);
        const double touched = pressedAt;
        std::size_t seen = before;
        bool done = driver.runUntil(
            [&] {
                // The condition is asked as the frames pass, and the loop catches up with the
                // snapshots raised since the last time. Two raised in one frame get the same time,
                // a gap of 0, and fail the 0.25 s check below.
                while (seen < snapshots.count()) {
                    refills.push_back(Since(touched));
                    ++seen;
                }
                return board->gameType == GameType::Wait;
            },
            1500);
        ASSERT_TRUE(done);
        EXPECT_EQ(rockets.count(), 1u);
        EXPECT_EQ(bombs.count(), 1u);
        ASSERT_FALSE(refills.empty());
        // The bomb the brush reaches at 2.6 s blows 0.6 s later: only then the refill.
        EXPECT_GE(refills.front(), 3.15);
        // Later refills are allowed, since fallen pieces may match again; they must only keep a
        // distance from the one before.
        for (std::size_t i = 1; i < refills.size(); ++i)
            EXPECT_GT(refills[i] - refills[i - 1], 0.25) << "a second refill on top of the first";
        // The count of running explosions and the list of bombs must both be back to nothing, or
        // the chain would reach into the next turn.
        EXPECT_EQ(Inside(board)._explosionsRunning, 0);
        EXPECT_TRUE(Inside(board).allBombsList.empty());
        EXPECT_TRUE(AllCellsFilled());
        EXPECT_EQ(board->moveCount, 10);
    }
}

// ---- The shuffle ------------------------------------------------------------------------------------

TEST_F(JokerBoardTest, the_shuffle_moves_every_piece_specials_too_and_keeps_input_shut_until_its_turn_ends) {
    // Two colours and two special pieces: the shuffled board matches, so its
    // turn outlasts the duck, which lets go of the board at 3.83 s.
    std::vector<std::string> rows = {"BGBGBG", "GBGBGB", "BGBGBG", "GBGBGB", "BGBGBG", "GBGBGB"};
    Put(rows, 0, 0, 'h');
    Put(rows, 5, 5, 'b');
    // Ready builds from the rows alone, and this level also needs its colours limited to two, so
    // the same steps are repeated here with that list.
    auto level = LevelFrom(rows, 1, {"Blue", "Green"});
    level->grassCount = 1;
    board = BuildBoard(level);
    board->moveCount = 10;
    driver.advanceSeconds(1.1);
    board->gameType = GameType::Wait;
    // A real manager takes the pop-up events in this test, where the others use spies.
    GameObject::Create("PopUpManager")->AddComponent<PopUp::PopUpManager>();
    CountSpy counts(JokerManagerEvents::onJokerCount);
    const Platform::Ref<GameObject> rocket = board->matchArray(0, 0);
    const Platform::Ref<GameObject> bomb = board->matchArray(5, 5);
    const Vector3 rocketAt = rocket->transform()->position();

    Board::onCheckJoker.raise(JokerType::Shuffle);
    // The shuffle needs no touch: it is used as soon as it is chosen, so its times are measured
    // from here and not from pressedAt.
    const double confirmed = Platform::Time::time();
    EXPECT_EQ(board->gameType, GameType::Play) << "busy from the confirmation";
    ASSERT_EQ(counts.count(), 1u);
    EXPECT_EQ(std::get<0>(counts.last()), JokerType::Shuffle);
    EXPECT_EQ(Inside(board)._jokerShuffle, 1);

    driver.runUntil([&] { return Since(confirmed) >= 1.0; }, 200);
    // A touch in the middle of the 2.5 s wait; firstDot staying empty shows that the board did not
    // even begin to take it.
    Tap(2, 2);
    EXPECT_FALSE(Inside(board).firstDot) << "a touch meanwhile takes nothing";
    driver.runUntil([&] { return Since(confirmed) >= 2.45; }, 200);
    EXPECT_EQ(rocket->transform()->position(), rocketAt) << "nothing moves before 2.5 s";

    bool reopenedEarly = false;
    bool runningAtRelease = false;
    const bool done = driver.runUntil(
        [&] {
            // Wait together with a running turn is the forbidden state: input would be open while
            // pieces still move. It is looked for on each check until the end.
            if (board->gameType == GameType::Wait && Inside(board)._isTurnRunning) reopenedEarly = true;
            // The duck lets go at 3.83 s, so a look between 3.9 s and 3.95 s, about two frames,
            // tells whether the turn was still running by then.
            if (Since(confirmed) > 3.9 && Since(confirmed) < 3.95 && Inside(board)._isTurnRunning)
                runningAtRelease = true;
            // Without the 4.0 s bound a board that reopened early would end the wait before the
            // window above was sampled.
            return Since(confirmed) > 4.0 && board->gameType == GameType::Wait;
        },
        2000);
    ASSERT_TRUE(done);
    // Guards the next check: had the turn ended before 3.83 s, letting go could not have reopened
    // the board too early and the test would prove nothing.
    ASSERT_TRUE(runningAtRelease) << "the shuffle's turn must still run when the duck lets go";
    EXPECT_FALSE(reopenedEarly) << "input opens only at the turn's own end";
    EXPECT_FALSE(Inside(board)._isTurnRunning);
    EXPECT_EQ(board->moveCount, 10);
    EXPECT_TRUE(AllCellsFilled());
}

TEST_F(JokerBoardTest, letting_go_of_the_board_mid_turn_leaves_it_busy_until_the_turn_ends) {
    // The duck lets go at 3.83 s whatever the board is doing: also while the
    // snap of a slide made after the shuffle's own turn is under way.
    Ready(NoGroups(6, 5));
    Platform::ScriptedInput::Press(Screen(1.0f, 2.0f));
    driver.advance(1);
    for (int i = 1; i <= 10; ++i) {
        Platform::ScriptedInput::Move(Screen(1.0f + float(i) * 0.1f, 2.0f));
        driver.advance(1);
    }
    Platform::ScriptedInput::Release(Screen(2.0f, 2.0f));
    // The snap begins a frame after the release, so two frames are enough to find the board in
    // Play but far from done.
    driver.advance(2);
    ASSERT_EQ(board->gameType, GameType::Play) << "snapping";
    // The same event the duck raises on letting go, sent here by hand at two moments of the turn:
    // in the snap and, 0.3 s later, while the row slides back because nothing matched.
    Board::onCheckType.raise(GameType::Wait);
    EXPECT_EQ(board->gameType, GameType::Play);
    driver.advanceSeconds(0.3);
    Board::onCheckType.raise(GameType::Wait);
    EXPECT_EQ(board->gameType, GameType::Play) << "sliding back";
    ASSERT_TRUE(RunTurnToEnd());
    // With no turn running the same event is obeyed both ways, which shows that it was the turn,
    // not the event, that kept the board busy above.
    Board::onCheckType.raise(GameType::Play);
    EXPECT_EQ(board->gameType, GameType::Play) << "a panel still holds a resting board";
    Board::onCheckType.raise(GameType::Wait);
    EXPECT_EQ(board->gameType, GameType::Wait) << "and lets it go";
}

// ---- The slide joker ------------------------------------------------------------------------------------

TEST_F(JokerBoardTest, a_slide_with_the_glove_stays_where_it_was_released_whether_or_not_it_matches) {
    struct Case {
        const char* what;
        bool puzzle;
        int movesLeft;
    };
    // The third value is the move count expected at the end: from 10 moves, the free slide leaves
    // 10 and the puzzle level's slide 9.
    for (const Case c : {Case{"a level with slide-backs spends nothing", false, 10},
                         Case{"a puzzle level spends its one move", true, 9}}) {
        SCOPED_TRACE(c.what);
        if (board) Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
        Ready(NoGroups(6, 5), c.puzzle);
        CountSpy counts(JokerManagerEvents::onJokerCount);
        EventSpy gloves(PopUpManagerEvents::OnSetJokerGloveAnimation);
        EventSpy pins(PopUpManagerEvents::OnSetJokerGlovePinAnimation);
        // A slide by one cell makes no group on this board, so the piece survives the turn and its
        // cell tells the result: (2, 2) if the slide stayed, (1, 2) if it went back.
        const Platform::Ref<GameObject> slid = board->matchArray(1, 2);

        Board::onCheckJoker.raise(JokerType::Slide);
        DragRow(1, 2, 1.0f);
        ASSERT_EQ(counts.count(), 1u);
        EXPECT_EQ(std::get<0>(counts.last()), JokerType::Slide);
        EXPECT_EQ(gloves.count(), 1u) << "one glove for the slide";
        EXPECT_EQ(pins.count(), 6u) << "a pin for each piece of the row";
        ASSERT_TRUE(RunTurnToEnd());
        ASSERT_TRUE(slid);
        EXPECT_EQ(board->matchArray(2, 2).get(), slid.get()) << "not slid back";
        EXPECT_EQ(board->moveCount, c.movesLeft);
        EXPECT_EQ(Inside(board)._jokerSlide, 1);
        // The flag must fall with the slide it was meant for, or the following slide would stay
        // for free as well.
        EXPECT_FALSE(Inside(board).isSlide);
    }
}

TEST_F(JokerBoardTest, a_slide_joker_left_standing_by_a_tap_makes_the_next_slide_stay_for_free) {
    Ready(NoGroups(6, 5));
    Board::onCheckJoker.raise(JokerType::Slide);
    Tap(1, 2);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_TRUE(Inside(board).isSlide) << "the tap leaves the joker for the next slide";
    // Taken after the tap, just before the drag, so it names the piece that really starts on (1,
    // 2).
    const Platform::Ref<GameObject> slid = board->matchArray(1, 2);
    EventSpy gloves(PopUpManagerEvents::OnSetJokerGloveAnimation);
    DragRow(1, 2, 1.0f);
    EXPECT_EQ(gloves.count(), 1u) << "the slide shows its own glove";
    ASSERT_TRUE(RunTurnToEnd());
    EXPECT_EQ(board->matchArray(2, 2).get(), slid.get());
    EXPECT_EQ(board->moveCount, 10);
}

TEST_F(JokerBoardTest, the_glove_lesson_ends_when_its_slide_lands_on_four_eight_and_goes_back_otherwise) {
    struct Case {
        const char* what;
        float cells; // the top row dragged right from cell (2, 8)
        bool ends;
    };
    // The drag starts in column 2 of the top row, y 8: two cells end on column 4, one cell on
    // column 3.
    for (const Case c : {Case{"two cells: onto (4, 8)", 2.0f, true}, Case{"one cell: onto (3, 8)", 1.0f, false}}) {
        SCOPED_TRACE(c.what);
        if (board) Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
        Ready(NoGroups(6, 9));
        Enums::TutorialType step = Enums::TutorialType::JokerSlideSec;
        EventSpy steps(UserInterface::TutorialManagerEvents::OnSetTutorialType);
        // The board asks for the tutorial step through this event. The answer reads the local by
        // reference, so the change to Null made below is seen at the next question.
        steps.answerWith([&step] { return step; });
        // The lesson ends its step when told the slide landed.
        int ended = 0;
        UserInterface::TutorialManagerEvents::OnGloveEndTutorial.attach(this, [&] {
            ++ended;
            step = Enums::TutorialType::Null;
        });
        EventSpy restarts(UserInterface::TutorialManagerEvents::OnRestartTutorial);
        std::vector<Platform::Ref<GameObject>> pins;
        EventSpy pinSpy(PopUpManagerEvents::OnSetJokerGlovePinAnimation);
        pinSpy.answerWith([&pins] {
            // The board gets its pins from this answer. Keeping handles to them lets the test see
            // them hidden, shown and finally gone.
            pins.push_back(GameObject::Create("Pin"));
            return pins.back();
        });
        const Platform::Ref<GameObject> slid = board->matchArray(2, 8);

        Board::onCheckJoker.raise(JokerType::Slide);
        // Two cells go beyond what NoGroups promises: the piece from (2, 8) has index 18 % 6 = 0
        // and lands above (4, 7), also 18 % 6 = 0. Piece positions are therefore compared only in
        // the one-cell case.
        DragRow(2, 8, c.cells);
        ASSERT_TRUE(RunTurnToEnd());
        ASSERT_EQ(pins.size(), 6u);
        for (const auto& pin : pins) EXPECT_FALSE(pin->activeSelf()) << "hidden while the lesson runs";
        // Restarts raised before this point do not matter; only the one caused by the event below
        // is counted.
        const std::size_t restartsBefore = restarts.count();

        // The landing is judged when this event comes, not at the release, so the test first lets
        // the slide's turn end.
        Board::OnGloveTutorialSlide.raise();
        driver.advanceSeconds(0.4);
        if (c.ends) {
            EXPECT_EQ(ended, 1);
            for (const auto& pin : pins) EXPECT_TRUE(pin && pin->activeSelf()) << "shown to hit";
            EXPECT_FALSE(Inside(board).isSlide);
            // With the 0.4 s above this makes 3.9 s, well past the 3 s each pin stays after its
            // hit.
            driver.advanceSeconds(3.5);
            for (const auto& pin : pins) EXPECT_FALSE(pin) << "each goes 3 s after its hit";
        } else {
            EXPECT_EQ(ended, 0);
            EXPECT_EQ(restarts.count(), restartsBefore + 1) << "the step is shown again";
            EXPECT_TRUE(Near(slid->transform()->position(), Vector3(2.0f, 8.0f, 0.0f))) << "slid back";
            // The lesson that goes back leaves these pins standing, so the test removes them
            // before the next case.
            for (const auto& pin : pins) Platform::Object::Destroy(pin.get());
        }
        // The handler holds references to this round's ended and step, so it must be detached
        // before they go out of scope.
        UserInterface::TutorialManagerEvents::OnGloveEndTutorial.detachAll(this);
    }
}

// ---- Refused touches and choices ---------------------------------------------------------------------

TEST_F(JokerBoardTest, an_armed_joker_refuses_baskets_toys_letters_and_walls_and_stays_armed) {
    struct Case {
        const char* what;
        char piece;
        JokerType joker;
        bool drag;
    };
    const Case cases[] = {
        {"a hammer on a basket", 'k', JokerType::Hammer, false},
        {"a hammer on a toy", 't', JokerType::Hammer, false},
        {"a row sweep on a letter", 'l', JokerType::Horizontal, false},
        {"a column sweep on a wall", 'w', JokerType::Vertical, false},
        {"the glove dragging a toy", 't', JokerType::Slide, true},
        {"the glove dragging a wall", 'w', JokerType::Slide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (board) Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
        auto rows = NoGroups(5, 5);
        Put(rows, 2, 2, c.piece);
        Ready(rows, true); // a puzzle level: an empty turn would cost a move
        // Read before the touch, to be compared afterwards with what the refused joker left in the
        // cell.
        const TileKind kind = board->spaceEnum(2, 2);
        CountSpy counts(JokerManagerEvents::onJokerCount);
        DarkSpy dark(JokerManagerEvents::OnSetJokerDarkPanel);
        EventSpy masks(UserInterface::UIManagerEvents::onMaskPanel);

        Board::onCheckJoker.raise(c.joker);
        if (c.drag) DragRow(2, 2, 1.0f);
        else Tap(2, 2);
        // Two seconds are longer than the hammer's 1.8 s, so a blow started in spite of the
        // refusal would have fallen by now.
        driver.advanceSeconds(2.0);
        EXPECT_EQ(dark.count(), 1u) << "the bar's overlay closes";
        EXPECT_EQ(counts.count(), 0u) << "nothing used";
        EXPECT_EQ(Inside(board).joker, c.joker) << "still armed";
        EXPECT_EQ(board->gameType, GameType::Wait);
        EXPECT_EQ(masks.count(), 0u) << "no snap, no turn";
        EXPECT_EQ(board->moveCount, 10);
        EXPECT_EQ(board->spaceEnum(2, 2), kind) << "the cell keeps its kind";
        // A refused glove must not leave the slide flag set, or the player's next slide would stay
        // for free.
        EXPECT_FALSE(Inside(board).isSlide);

        // A later touch on a plain dot takes the joker.
        Tap(0, 0);
        EXPECT_EQ(counts.count(), 1u);
        EXPECT_EQ(Inside(board).joker, JokerType::Null);
        ASSERT_TRUE(RunTurnToEnd());
    }
}

TEST_F(JokerBoardTest, a_joker_chosen_while_a_move_resolves_is_not_armed) {
    Ready(NoGroups(5, 5));
    DarkSpy dark(JokerManagerEvents::OnSetJokerDarkPanel);
    CountSpy counts(JokerManagerEvents::onJokerCount);
    // Play set by hand stands for a move that is still resolving.
    board->gameType = GameType::Play;
    // The hammer would wait for a touch and the shuffle would start at once, so both ways of using
    // a joker are tried.
    for (JokerType joker : {JokerType::Hammer, JokerType::Shuffle}) Board::onCheckJoker.raise(joker);
    // One event for each choice: the overlay closes even though the joker was not taken.
    EXPECT_EQ(dark.count(), 2u);
    EXPECT_EQ(counts.count(), 0u);
    EXPECT_EQ(Inside(board).joker, JokerType::Null);
    EXPECT_EQ(Inside(board)._jokerShuffle, 0);
}

// ---- Leaving the level --------------------------------------------------------------------------------

TEST_F(JokerBoardTest, a_level_left_while_a_joker_waits_runs_nothing_of_it_afterwards) {
    struct Case {
        const char* what;
        JokerType joker;
        double leaveAfter; // inside the joker's delayed call
    };
    // Each time falls inside a wait: 1.0 s before the hammer's 1.8 s, 1.5 s before the shuffle's
    // 2.5 s, and 1.7 s between the toothbrush's last step at 1.6 s and the brush leaving at 1.9 s.
    // The last one depends on the row being eight wide.
    for (const Case c : {Case{"the hammer's 1.8 s", JokerType::Hammer, 1.0},
                         Case{"the shuffle's 2.5 s", JokerType::Shuffle, 1.5},
                         Case{"the toothbrush's 0.3 s", JokerType::Horizontal, 1.7}}) {
        SCOPED_TRACE(c.what);
        Ready(NoGroups(8, 5));
        GameObject* trail = GameObject::Create("Trail");
        GameObject::Create("Brush", trail->transform());
        EventSpy trails(PopUpManagerEvents::OnSetJokerToothBrashTrailVFX);
        trails.answerWith([trail] { return Platform::Ref<GameObject>(trail); });
        EventSpy brushes(PopUpManagerEvents::OnToothBrashAnim);
        Board::onCheckJoker.raise(c.joker);
        // The shuffle is already running after its choice; the other two need a touch to begin.
        if (c.joker != JokerType::Shuffle) Tap(3, 2);
        driver.advanceSeconds(c.leaveAfter);

        const Platform::Ref<Board> left = board;
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
        ASSERT_FALSE(left);
        // Attached after the board is gone, so a hit or a refill counted here can only come from
        // something it left behind.
        HitSpy hits(Board::OnCleanBubbleIfSizeMatches);
        EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
        // Four seconds outlast what was left of each wait, so a delayed call that survived its
        // board would have run.
        driver.advanceSeconds(4.0);
        EXPECT_TRUE(hits.calls().empty());
        EXPECT_EQ(snapshots.count(), 0u);
        EXPECT_EQ(brushes.count(), 0u);
        EXPECT_EQ(log.count(Platform::LogType::Error), 0);
        board = nullptr;
        if (trail && !trail->isDestroyRequested()) Platform::Object::Destroy(trail);
    }
}

} // namespace
} // namespace Ostrel::Testing
