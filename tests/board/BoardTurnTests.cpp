// The turn loop: a pass finds the groups, destroys their cells and hands over
// to the refill, whose end runs the next pass; the pass that finds nothing
// ends the turn, and half a second later the board is the player's again.
// Every way through a turn must end there: never busy and covered for good.

#include "board/BoardFixture.h"
#include "events/BoosterManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "foundation/InputManager.h"
#include "foundation/SoundManager.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace Ostrel::Testing {

// The pass is the board's own (the snap, the refill and the jokers call it);
// the tests reach it through a member pointer taken in an explicit
// instantiation, where the language skips access checks.

namespace {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::SoundType;
using Enums::TutorialType;
using Platform::GameObject;
using Platform::Vector2Int;
using UserInterface::UIManager;

using MaskSpy = EventSpy<UIManager::GameMaskPanel>;
using SoundSpy = EventSpy<Sound::SoundManager::eventSFX>;
using GoalSpy = EventSpy<MissionSystem::MissionManagerEvents::GameLevelMissionInfo>;

int MatchCues(const SoundSpy& sounds) {
    int n = 0;
    for (const auto& call : sounds.calls()) n += std::get<0>(call) == SoundType::Match ? 1 : 0;
    return n;
}

// The last match cue wins. With none recorded the result is -1, far from the expected pitches of
// 0.5 to 1.732, so a missing cue fails the comparison.
float LastMatchPitch(const SoundSpy& sounds) {
    float pitch = -1.0f;
    for (const auto& call : sounds.calls()) {
        if (std::get<0>(call) == SoundType::Match) pitch = std::get<1>(call);
    }
    return pitch;
}

class BoardTurnTest : public BoardTest {
protected:
    BoardTurnTest() {
        // The real smart drop colours every refill and answers the potential check.
        smartDrop = GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
    }

    // A board past its start-up steps, with moves, ready for a turn.
    Board::Board* Ready(const std::vector<std::string>& rows,
                        const std::function<void(LevelSO&)>& adjust = {}) {
        // The order matters: the level is adjusted before the board is built from it, while the 10
        // moves are set afterwards and so do not depend on the level. The 1.1 seconds let the
        // start-up steps run out, and Wait is then set by hand to begin from a known idle state.
        auto level = LevelFrom(rows);
        // A goal nothing counts down: the level plays on after every turn.
        level->grassCount = 1;
        if (adjust) adjust(*level);
        Board::Board* board = BuildBoard(level);
        board->moveCount = 10;
        driver.advanceSeconds(1.1);
        board->gameType = GameType::Wait;
        return board;
    }

    // What the snap does once the run is on whole cells: busy, then the pass.
    static void StartTurn(Board::Board& board) {
        // Play must be set first: RunTurnToEnd waits for Wait and would return at once from an
        // idle board. The cover raised here is the first call recorded by a MaskSpy made before
        // the turn. On a plain match AutomaticMatch destroys its cells before it returns, so tests
        // can read the result without advancing a frame.
        board.gameType = GameType::Play;
        UIManager::onMaskPanel.raise(true);
        Inside(board).AutomaticMatch(false);
    }

    // A turn that never ends makes this return false after maxFrames, so callers must assert the
    // result.
    bool RunTurnToEnd(Board::Board& board, int maxFrames = 1200) {
        return driver.runUntil([&] { return board.gameType == GameType::Wait; }, maxFrames);
    }

    SmartDrop* smartDrop = nullptr;
};

// Three blue in the bottom row; nothing else matches, and slides remain.
const std::vector<std::string> kBlueRow = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YGOPG",
    "BBBRO",
};

// Nothing matches; sliding column 1 down by one would.
const std::vector<std::string> kOneSlideLeft = {
    "GOP",
    "RBG",
    "BGB",
};

TEST_F(BoardTurnTest, AMatchedRowIsDestroyedCountedRefilledAndTheBoardComesBack) {
    Board::Board* board = Ready(kBlueRow, [](LevelSO& level) { level.blueCount = 5; });
    board->blueCount = 5;
    // Raw pointers taken before the pass and read again right after it, while no frame has passed
    // and the destroyed pieces can still be inspected. Those checks must stay ahead of
    // RunTurnToEnd.
    GameObject* matched[] = {board->matchArray(0, 0).get(), board->matchArray(1, 0).get(),
                             board->matchArray(2, 0).get()};
    GameObject* kept = board->matchArray(3, 0).get();

    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
    SoundSpy sounds(Sound::SoundManager::onSFX);
    MaskSpy masks(UIManager::onMaskPanel);
    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    EventSpy<InputTouch::InputManager::ResetMovemementValue> resets(InputTouch::InputManager::OnResetMovemementValue);
    StartTurn(*board);

    // The destroy step runs at once: the three cells in the order the group
    // reached them (the head's neighbour first), each goal counted at its
    // piece's position, one match cue for three cells.
    const CellList expected{{1, 0}, {0, 0}, {2, 0}};
    EXPECT_EQ(Inside(board).destVectorList, expected);
    ASSERT_EQ(goals.count(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& [target, mission, count] = goals.calls()[static_cast<std::size_t>(i)];
        EXPECT_EQ(mission, Enums::Missiontype::Blue);
        // The count sent is what remains after that piece: from 5 blue it is 4, 3, 2 for i = 0, 1,
        // 2, and the board ends on 2.
        EXPECT_EQ(count, 4 - i);
        EXPECT_FLOAT_EQ(target.x, static_cast<float>(expected[static_cast<std::size_t>(i)].x));
        EXPECT_FLOAT_EQ(target.y, 0.0f);
    }
    EXPECT_EQ(board->blueCount, 2);
    EXPECT_EQ(MatchCues(sounds), 1);
    EXPECT_NEAR(LastMatchPitch(sounds), 1.534f, 1e-4);
    for (GameObject* piece : matched) {
        EXPECT_LT(piece->GetComponent<Dot>()->breakableCount, 0);
        EXPECT_TRUE(std::none_of(board->currentDots.begin(), board->currentDots.end(),
                                 [piece](const auto& entry) { return entry.get() == piece; }));
    }

    ASSERT_TRUE(RunTurnToEnd(*board)) << "the turn never gave the board back";
    EXPECT_EQ(board->moveCount, 9) << "a turn spends exactly one move";
    EXPECT_EQ(board->matchArray(3, 0).get(), kept);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const Dot* piece = PieceAt(*board, x, y);
            ASSERT_NE(piece, nullptr) << "cell (" << x << "," << y << ") left empty";
            EXPECT_LE(Enums::ToInt(piece->dotType), 5) << "cell (" << x << "," << y << ") holds no colour dot";
        }
    }
    // The end of the turn: potentials asked, hint timers armed, cover lowered
    // last, the touch reader's movement reset.
    ASSERT_FALSE(snapshots.calls().empty());
    // The last call is checked and not the number of calls, because a turn with a refill may raise
    // this event more than once; the request that ends the turn carries isSmart false.
    EXPECT_FALSE(std::get<1>(snapshots.last()).isSmart);
    EXPECT_FALSE(Inside(board).lightList.empty()) << "no hint was kept for the timers";
    ASSERT_FALSE(masks.calls().empty());
    EXPECT_FALSE(std::get<0>(masks.last()));
    EXPECT_EQ(resets.count(), 1u);
    EXPECT_FALSE(Inside(board)._isTurnRunning);
    EXPECT_TRUE(Inside(board).destVectorList.empty());
    EXPECT_TRUE(Inside(board).dotXList.empty());
}

TEST_F(BoardTurnTest, APassThatFindsNothingEndsTheTurnHalfASecondLater) {
    Board::Board* board = Ready({
        "GOPYR",
        "RYGOP",
        "OPRGY",
        "YGOPG",
        "BGBRO",
    });
    SoundSpy sounds(Sound::SoundManager::onSFX);
    MaskSpy masks(UIManager::onMaskPanel);
    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    StartTurn(*board);

    // The two waits bracket the half second. At 0.45 s the board is still in Play and the cover
    // raised by StartTurn is the one mask call; at 0.55 s it is in Wait and a second call has
    // lowered the cover.
    driver.advanceSeconds(0.45);
    EXPECT_EQ(board->gameType, GameType::Play);
    EXPECT_EQ(snapshots.count(), 0u);
    ASSERT_EQ(masks.count(), 1u) << "the cover came down before the half second";

    driver.advanceSeconds(0.1);
    EXPECT_EQ(board->gameType, GameType::Wait);
    ASSERT_EQ(masks.count(), 2u);
    EXPECT_FALSE(std::get<0>(masks.last()));
    ASSERT_EQ(snapshots.count(), 1u);
    EXPECT_FALSE(std::get<1>(snapshots.last()).isSmart);
    EXPECT_EQ(MatchCues(sounds), 0);
    EXPECT_EQ(board->moveCount, 10);
    EXPECT_EQ(board->currentDots.size(), 25u);
}

TEST_F(BoardTurnTest, ACascadeRunsMorePassesButSpendsOneMove) {
    // Column 0 loses three blue; its green falls beside two greens.
    Board::Board* board = Ready({
        "GPO",
        "BOP",
        "BPO",
        "BGG",
    }, [](LevelSO& level) { level.greenCount = 10; });
    board->greenCount = 10;
    SoundSpy sounds(Sound::SoundManager::onSFX);
    StartTurn(*board);
    ASSERT_TRUE(RunTurnToEnd(*board)) << "the cascade never ended";

    // Once the blue cells (0, 0) to (0, 2) go, the green at (0, 3) drops to (0, 0) and the bottom
    // row reads GGG, which takes a second pass with its own cue. New pieces may match again, so
    // these are bounds: at least 2 cues, and at most 10 - 3 = 7 greens left.
    EXPECT_GE(MatchCues(sounds), 2) << "the fallen green row was not matched";
    EXPECT_LE(board->greenCount, 7);
    EXPECT_EQ(board->moveCount, 9);
    EXPECT_TRUE(Inside(board)._isAutoMatch) << "later passes are cascades until the next press";
}

TEST_F(BoardTurnTest, TheMatchCueFallsWithThePassSizeButStaysAboveItsFloor) {
    // The expected pitches fit 1.732 less 0.066 for each cell: 3 cells give 1.534 and 5 give
    // 1.402. For 36 cells the same sum would be -0.644, so the floor of 0.5 holds. The pitch is
    // read before any frame passes, which makes it the first pass's cue and not that of a cascade.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        float pitch;
    } cases[] = {
        {"three cells", kBlueRow, 1.534f},
        {"five cells", {"GOPYR", "RYGOP", "OPRGY", "YGOPG", "BBBBB"}, 1.402f},
        {"a whole 6x6 board", std::vector<std::string>(6, "BBBBBB"), 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(c.rows);
        SoundSpy sounds(Sound::SoundManager::onSFX);
        StartTurn(*board);
        EXPECT_NEAR(LastMatchPitch(sounds), c.pitch, 1e-4);
        ASSERT_TRUE(RunTurnToEnd(*board));
        // Boards attach to shared events, so the old one must be gone before the next case builds
        // its own, or two boards would hear the same raises. The extra frame completes the
        // removal.
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardTurnTest, AGroupOfFiveBarePiecesVanishesWithoutTheMatchEffect) {
    // Five bare cells go without their match effects, while a layer on one of them leaves four
    // bare and the effects play. The layered piece is not expected to play its own, hence 5 - 1 =
    // 4 in the second case.
    const struct {
        const char* name;
        int layered; // cells of the row carrying one layer
        bool effectPlays;
    } cases[] = {
        {"five bare pieces", 0, false},
        {"four bare and one under a layer", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready({"GOPYR", "RYGOP", "OPRGY", "YGOPG", "BBBBB"});
        std::vector<Platform::ParticleSystem*> effects;
        for (int x = 0; x < 5; ++x) {
            Dot* piece = PieceAt(*board, x, 0);
            GameObject* effect = GameObject::Create("MatchVFX", piece->transform());
            piece->dotMatchVFX = effect->AddComponent<Platform::ParticleSystem>();
            effects.push_back(piece->dotMatchVFX.get());
        }
        // Layers go on from the right end, cell (4, 0) first. The count and the picture are set
        // together, one child for breakableCount 1, so that they agree when the pass reaches the
        // piece.
        for (int x = 0; x < c.layered; ++x) {
            Dot* piece = PieceAt(*board, 4 - x, 0);
            piece->breakableCount = 1;
            piece->_breakableVisual = GameObject::Create("Layers", piece->transform());
            GameObject::Create("Layer1", piece->_breakableVisual->transform());
        }
        StartTurn(*board);
        // A played effect leaves its piece to finish on its own.
        int played = 0;
        // A missing parent is what tells a played effect from the rest. It is read before any
        // frame passes, because these raw pointers may not outlast the turn.
        for (auto* effect : effects) played += effect->transform()->parent() == nullptr ? 1 : 0;
        EXPECT_EQ(played, c.effectPlays ? 5 - c.layered : 0);
        ASSERT_TRUE(RunTurnToEnd(*board));
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardTurnTest, EveryWayThroughATurnGivesTheBoardBack) {
    // movesLeft shows when a move is charged. A level won or lost before the refill keeps all 10
    // although three cells were destroyed, and a pass that finds nothing keeps them too. The last
    // case ends on 9: its list is not empty, even though neither listed cell has a piece to
    // destroy.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::function<void(Board::Board&)> before; // ahead of the pass
        std::function<void(Board::Board&)> after;  // right after the destroy step
        int movesLeft;
    } cases[] = {
        {"nothing matched", kOneSlideLeft, {}, {}, 10},
        {"the level won before the refill", kBlueRow, {}, [](Board::Board& b) { b.status = GameStatus::Success; },
         10},
        {"the level lost before the refill", kBlueRow, {}, [](Board::Board& b) { b.status = GameStatus::Fail; },
         10},
        {"a slide-joker slide that matched nothing", kOneSlideLeft,
         [](Board::Board& b) {
             Inside(b).isSlide = true;
             Inside(b)._isSelectedJoker = true;
         },
         {}, 10},
        {"listed cells whose pieces are gone or off the grid", kOneSlideLeft,
         [this](Board::Board& b) {
             // Cell (0, 2) is listed after its piece is destroyed and a frame has passed, and (5,
             // 40) lies outside a board 3 columns wide. The pass must step over both and still
             // reach the end of the turn.
             GameObject::Destroy(b.matchArray(0, 2).get());
             driver.advance(1);
             Inside(b).destVectorList.push_back({0, 2});
             Inside(b).destVectorList.push_back({5, 40});
         },
         {}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(c.rows);
        if (c.before) c.before(*board);
        MaskSpy masks(UIManager::onMaskPanel);
        StartTurn(*board);
        // StartTurn returns after the cells are destroyed and before the refill, so a status set
        // here is what the rest of the turn sees.
        if (c.after) c.after(*board);
        ASSERT_TRUE(RunTurnToEnd(*board)) << "the board stayed busy";
        ASSERT_FALSE(masks.calls().empty());
        EXPECT_FALSE(std::get<0>(masks.last())) << "the interface stayed covered";
        EXPECT_FALSE(Inside(board)._isTurnRunning);
        EXPECT_EQ(board->moveCount, c.movesLeft);
        // Nothing comes back to make it busy again on its own.
        driver.advanceSeconds(1.0);
        // A delayed step left over from the turn would show up in this extra second by making the
        // board busy again.
        EXPECT_EQ(board->gameType, GameType::Wait);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardTurnTest, ASlideJokerSlidePausesOutsideATutorialStep) {
    const struct {
        const char* name;
        TutorialType step;
        double pause;
    } cases[] = {
        {"no tutorial", TutorialType::Null, 1.3},
        {"during a tutorial step", TutorialType::Beginning, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kOneSlideLeft);
        // With both flags set, a pass that finds nothing still sounds a match cue, whereas the
        // plain empty pass tested above plays none.
        Inside(board).isSlide = true;
        Inside(board)._isSelectedJoker = true;
        EventSpy<UserInterface::TutorialManagerEvents::GameSetTutorialType> tutorial(
            UserInterface::TutorialManagerEvents::OnSetTutorialType);
        const TutorialType step = c.step;
        tutorial.answerWith([step] { return step; });
        SoundSpy sounds(Sound::SoundManager::onSFX);
        StartTurn(*board);
        if (c.pause > 0.0) {
            // The pause is bracketed: no cue after 1.25 s, one after 1.35 s. With a pause of 0
            // this block is skipped and the cue must already have sounded inside StartTurn.
            driver.advanceSeconds(c.pause - 0.05);
            EXPECT_EQ(MatchCues(sounds), 0) << "the cue came before the pause";
            driver.advanceSeconds(0.1);
        }
        ASSERT_EQ(MatchCues(sounds), 1);
        // 1.732 is the pitch for an empty list, with nothing taken off for size.
        EXPECT_NEAR(LastMatchPitch(sounds), 1.732f, 1e-4);
        ASSERT_TRUE(RunTurnToEnd(*board));
        EXPECT_FALSE(Inside(board).isSlide) << "the refill's end clears the slide joker";
        EXPECT_FALSE(Inside(board)._isNoMatch) << "a slide-joker slide is never slid back";
        EXPECT_EQ(board->moveCount, 10);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardTurnTest, TheLateBoostersArePlacedOnceAfterTheFirstTurn) {
    Board::Board* board = Ready(kOneSlideLeft, [](LevelSO& level) { level.isLagBooster = true; });
    EventSpy<Booster::BoosterManagerEvents::GameCheckBooster> boosters(Booster::BoosterManagerEvents::onCheckBooster);
    // One turn could not tell placed once from placed after each turn; with two, the latter would
    // give a count of 2.
    for (int turn = 0; turn < 2; ++turn) {
        StartTurn(*board);
        ASSERT_TRUE(RunTurnToEnd(*board));
    }
    EXPECT_EQ(boosters.count(), 1u);
    EXPECT_TRUE(Inside(board).isEnterPlayCoroutine);
}

TEST_F(BoardTurnTest, ACellListedTwiceIsDestroyedAndCountedOnce) {
    Board::Board* board = Ready(kBlueRow, [](LevelSO& level) { level.blueCount = 5; });
    board->blueCount = 5;
    // A basket's catch may list a cell the match lists again.
    Inside(board).destVectorList.push_back({1, 0});
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
    // The list already holds (1, 0) when the match adds (1, 0), (0, 0) and (2, 0). Counting the
    // repeat would report 4 goals and leave 1 blue; once it is skipped there are 3 goals and 5 - 3
    // = 2 left.
    StartTurn(*board);
    EXPECT_EQ(goals.count(), 3u);
    EXPECT_EQ(board->blueCount, 2);
    ASSERT_TRUE(RunTurnToEnd(*board));
}

// A board n wide whose bottom row is n blue and whose other rows match nothing.
std::vector<std::string> BlueBottomRow(int n) {
    std::vector<std::string> rows;
    for (int r = 0; r < 4; ++r) {
        std::string row;
        // The letter index moves by 1 along a row and by 2 from row to row, modulo 5, so
        // neighbours never share a colour at any width; at x = 0 the rows read G, P, R, O. Blue is
        // not among the five letters, so the blue group is just the bottom row.
        for (int x = 0; x < n; ++x) row += "GOPYR"[(x + 2 * r) % 5];
        rows.push_back(row);
    }
    rows.push_back(std::string(static_cast<std::size_t>(n), 'B'));
    return rows;
}

// Stand-ins for the special pieces' templates.
void RegisterSpecials() {
    for (const char* name : {"TestHorRocket", "TestVerRocket", "TestBomb", "TestBigBomb"}) {
        // More than one test calls this and templates may still be registered from an earlier one,
        // so known names are skipped.
        if (Platform::ObjectTemplates::Has(name)) continue;
        const std::string id = name;
        // The builder can run long after this loop, so it keeps its own copy of the name. The name
        // picks the dot type, with HorRocket as the fallback, and goes on the object so that the
        // test can recognise what was made.
        Platform::ObjectTemplates::Register(id, [id] {
            GameObject* root = GameObject::Create(id);
            auto* dot = root->AddComponent<Dot>();
            dot->itemType = Enums::ItemType::SpecialDot;
            dot->dotType = id == "TestBomb" ? DotType::Bomb : id == "TestBigBomb" ? DotType::BigBomb
                           : id == "TestVerRocket" ? DotType::VerRocket : DotType::HorRocket;
            return root;
        });
    }
}

TEST_F(BoardTurnTest, ABigGroupLeavesTheSpecialPieceItsSizeAndAxisName) {
    RegisterSpecials();
    // The size that counts is the number of bare cells: 5 make a rocket, 6 a bomb, 8 a big bomb,
    // and 7 with two layered count as 5. For a rocket the slide's axis picks the template, and
    // Free falls to the horizontal one.
    const struct {
        const char* name;
        int width;
        int layered;
        Enums::Direction axis;
        const char* made;
    } cases[] = {
        {"five after a horizontal slide", 5, 0, Enums::Direction::Horizontal, "TestHorRocket"},
        {"five after a vertical slide", 5, 0, Enums::Direction::Vertical, "TestVerRocket"},
        {"five with no axis", 5, 0, Enums::Direction::Free, "TestHorRocket"},
        {"six", 6, 0, Enums::Direction::Horizontal, "TestBomb"},
        {"seven, two under ice: five count", 7, 2, Enums::Direction::Horizontal, "TestHorRocket"},
        {"eight", 8, 0, Enums::Direction::Horizontal, "TestBigBomb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(BlueBottomRow(c.width));
        board->horRockets = Platform::ObjectTemplates::Get("TestHorRocket");
        board->verRockets = Platform::ObjectTemplates::Get("TestVerRocket");
        board->bombs = Platform::ObjectTemplates::Get("TestBomb");
        board->bigBombs = Platform::ObjectTemplates::Get("TestBigBomb");
        // Set by hand because no slide takes place here; it must be in place before the pass that
        // chooses the piece.
        Inside(board).directionType = c.axis;
        // Iced members away from the group's head, the first piece in column order.
        for (int x = c.width - c.layered; x < c.width; ++x) {
            Dot* piece = PieceAt(*board, x, 0);
            piece->breakableCount = 1;
            piece->_breakableVisual = GameObject::Create("Layers", piece->transform());
            GameObject::Create("Layer1", piece->_breakableVisual->transform());
        }
        StartTurn(*board);

        std::vector<GameObject*> made;
        for (const auto& entry : board->currentDots) {
            if (entry && entry->GetComponent<Dot>()->itemType == Enums::ItemType::SpecialDot) made.push_back(entry.get());
        }
        ASSERT_EQ(made.size(), 1u) << "one group leaves exactly one special piece";
        GameObject* special = made.front();
        // Compared as a prefix, so text added after the template's name does no harm. TestBomb is
        // not a prefix of TestBigBomb, which keeps the two bombs apart.
        EXPECT_EQ(special->name().rfind(c.made, 0), 0u) << special->name();
        EXPECT_FLOAT_EQ(special->transform()->position().y, 0.0f);
        EXPECT_FLOAT_EQ(special->transform()->localScale().x, 0.0f) << "it shows only once its group has gathered";

        ASSERT_TRUE(RunTurnToEnd(*board));
        EXPECT_FLOAT_EQ(special->transform()->localScale().x, 1.0f);
        // The column is read from the piece itself, since the test does not fix which cell of the
        // group it takes. The grid must then hold the same object in that column of row 0.
        const int x = Platform::Mathf::nearest(special->transform()->position().x);
        EXPECT_EQ(board->matchArray(x, 0).get(), special) << "the refill left the special piece's cell alone";
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Regression: a group of five or more sends shrunken copies of its members
// flying to its special piece; when no special piece could be made (its
// template missing, as in the game so far) the copies were never taken
// away and stayed drawn over the board for good.
TEST_F(BoardTurnTest, TheCopiesOfABigGroupGoWhetherOrNotItsSpecialPieceIsMade) {
    RegisterSpecials();
    const struct {
        const char* name;
        bool templates;
    } cases[] = {
        {"the special piece is made", true},
        {"no template for it", false},
    };
    // A transform that is its own root has no parent, so this counts the renderers drawn loose in
    // the scene, as a copy left behind would be.
    const auto loosePictures = [] {
        int n = 0;
        for (auto* renderer : Platform::Object::FindObjectsOfType<Platform::SpriteRenderer>()) {
            const Platform::Transform* t = renderer->transform();
            n += t->root() == t ? 1 : 0;
        }
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(BlueBottomRow(5));
        if (c.templates) board->horRockets = Platform::ObjectTemplates::Get("TestHorRocket");
        // Taken with the board already built, so loose renderers that were there anyway fall out
        // of the comparison.
        const int before = loosePictures();
        StartTurn(*board);
        ASSERT_TRUE(RunTurnToEnd(*board));
        // One more frame lets removals asked for in the turn's last step take effect before the
        // count.
        driver.advance(1);
        EXPECT_EQ(loosePictures(), before) << "no copy is left drawn on its own";
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

} // namespace
} // namespace Ostrel::Testing
