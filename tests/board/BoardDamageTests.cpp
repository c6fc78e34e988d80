// Cell damage: a matched plain piece hits its four neighbours (boxes, colour
// boxes, locks), a blast hits one cell (layers peeled one at a time, a bare
// piece removed and counted once however often it is hit in a frame), and
// the cells that stop a blast are left alone.

#include "board/BoardFixture.h"
#include "events/MissionManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Ostrel::Testing {

// The damage steps are the board's own (the turn, the explosions and the
// jokers call them); reached here through member pointers taken in explicit
// instantiations, where the language skips access checks.

namespace {

using Enums::DotType;
using Enums::GameType;
using Enums::Missiontype;
using Enums::SpecialBombType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;

using GoalSpy = EventSpy<MissionSystem::MissionManagerEvents::GameLevelMissionInfo>;

// Compares addresses only and never reads through `object`, so it can be asked about a piece the
// board has already taken out of its list.
bool InList(const ObjectList& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
}

// Looks at the second value of each recorded event and counts those equal to `mission`. Goals of
// other kinds raised in the same pass, such as those of the matched pieces, therefore don't
// disturb the expected number; no matching event gives 0.
int GoalsOf(const GoalSpy& goals, Missiontype mission) {
    int n = 0;
    for (const auto& call : goals.calls()) n += std::get<1>(call) == mission ? 1 : 0;
    return n;
}

class BoardDamageTest : public BoardTest {
protected:
    // Runs before each test body, so the SmartDrop object is already in the scene when Ready
    // builds a board.
    BoardDamageTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // The default level 1 lies below level 25, where hits on red pieces begin to add collectibles,
    // so only a test that passes a level has to reckon with them.
    Board::Board* Ready(const std::vector<std::string>& rows, int level = 1) { return BuildPlaying(rows, level); }

    // The layered picture the base piece peels: one child per layer.
    static void Layer(Dot& piece, int layers) {
        // The counter and the number of child objects come from the same argument and must agree:
        // `layers` = 2 gives breakableCount 2 and two children under the picture. A change to one
        // needs the same change to the other.
        piece.breakableCount = layers;
        piece._breakableVisual = GameObject::Create("Layers", piece.transform());
        for (int i = 0; i < layers; ++i) GameObject::Create("Layer", piece._breakableVisual->transform());
    }

    // Turns the plain piece of a cell into an obstacle of the given kind.
    static Dot& Obstacle(Board::Board& board, int x, int y, TileKind kind, DotType type, int layers) {
        // Rewrites a piece the board has already placed instead of creating a new one, so its
        // entries in currentDots and matchArray stay valid. Kind and colour are each written to
        // the current and the default field, so the two agree afterwards.
        Dot* piece = PieceAt(board, x, y);
        piece->tileKind = piece->_defaultTileType = kind;
        piece->dotType = piece->_defaultDotType = type;
        // With 0 layers no picture is made, which is what the tables call a bare obstacle: the
        // next hit that counts removes it instead of peeling it.
        if (layers > 0) Layer(*piece, layers);
        // The board keeps the kind of the cell apart from the kind of the piece, so both have to
        // be set. The tests later read this entry to see whether a removed obstacle gave its cell
        // back as a Dot cell.
        board.spaceEnum(x, y) = kind;
        return *piece;
    }

    // Puts the board in play and starts one matching pass by hand. No frame is advanced here, so
    // callers see the state right after the hits, before destroyed objects are gone; a caller that
    // reuses the scene first waits for the board to return to Wait.
    static void Pass(Board::Board& board) {
        board.gameType = GameType::Play;
        Inside(board).AutomaticMatch(false);
    }
    // Hits one cell directly, without a match. `isBox` false is the plain blast; true also passes
    // the damage on to the cells beside it.
    static void Hit(Board::Board& board, Vector2Int cell, bool isBox = false) {
        Inside(board).ActionDot(cell, isBox);
    }
};

// Blue row (0..2, 0); the cell above its middle, (1, 1), is the neighbour
// under test; nothing else matches.
const std::vector<std::string> kRowUnderNeighbour = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YROPG",
    "BBBRO",
};

// Each row puts one obstacle at (1,1), directly above the matched blue piece at (1,0), and runs a
// single pass. Blue is the matched colour, so a ColorBox of type Blue reacts and one of type Red
// doesn't.
TEST_F(BoardDamageTest, AMatchedDotDamagesTheNeighbourAsItsKindSays) {
    const struct {
        const char* name;
        TileKind kind;
        DotType type;
        int layers;
        bool removed;
        // Compared only when the piece survives; in rows with `removed` true the value plays no
        // part.
        int layersLeft;
        int boxGoals;
    } cases[] = {
        {"bare box: counted and removed", TileKind::Box, DotType::Box, 0, true, 0, 1},
        {"box with two layers: one peeled", TileKind::Box, DotType::Box, 2, false, 1, 0},
        {"bare colour box of the matched colour: removed", TileKind::ColorBox, DotType::Blue, 0, true, 0, 0},
        {"colour box of the matched colour with a layer: peeled", TileKind::ColorBox, DotType::Blue, 2, false, 1, 0},
        {"colour box of another colour: untouched", TileKind::ColorBox, DotType::Red, 1, false, 1, 0},
        {"bare colour box of another colour: untouched", TileKind::ColorBox, DotType::Red, 0, false, 0, 0},
        {"special box: untouched by a neighbour", TileKind::SpecialBox, DotType::SpecialBox, 0, false, 0, 0},
        {"dot under ice: a neighbouring match peels nothing", TileKind::Dot, DotType::Red, 1, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kRowUnderNeighbour);
        // More than the single box a case can count, so one removal leaves the box goal open and
        // the level doesn't end on it.
        board->boxCount = 3;
        Dot& neighbour = Obstacle(*board, 1, 1, c.kind, c.type, c.layers);
        // Taken before the pass, because the piece may leave the board's list during it. No frame
        // has run when the checks follow, so a removed object is only marked for destruction and
        // can still be asked about it.
        GameObject* object = neighbour.gameObject();
        // Listens only from here on, after the board is built, so events raised during the build
        // aren't counted.
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        Pass(*board);

        EXPECT_EQ(InList(board->currentDots, object), !c.removed);
        EXPECT_EQ(object->isDestroyRequested(), c.removed);
        if (c.removed) {
            EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Dot) << "a removed obstacle leaves a cell pieces may fill";
        } else {
            EXPECT_EQ(neighbour.breakableCount, c.layersLeft);
        }
        EXPECT_EQ(GoalsOf(goals, Missiontype::Box), c.boxGoals);
        // The pass leaves falling and refilling to later frames. Waiting for Wait lets the turn
        // finish before the board is destroyed, and the assertion ends the test if that doesn't
        // happen within the limit.
        ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
        GameObject::Destroy(board->gameObject());
        // Destroy only requests the removal; one frame carries it out, so the next case starts
        // without the old board in the scene.
        driver.advance(1);
    }
}

// The matched pieces at (1,0) and (0,1) both border the box, yet only one hit may land in a pass.
// With two layers, a second hit would leave 0 instead of 1; with one layer, it would remove the
// bare box and raise a Box goal, so the test also expects the box in the list and no goal.
TEST_F(BoardDamageTest, ABoxTouchingTwoMatchedDotsTakesOneHitAPass) {
    // The blue group (0,0) (1,0) (2,0) (0,1) touches the box at (1,1) twice.
    const struct {
        const char* name;
        int layers;
        int layersLeft;
    } cases[] = {
        {"two layers: one goes", 2, 1},
        {"one layer: it goes, the bare box stays for the next pass", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready({
            "GOPYR",
            "RYGOP",
            "OPRGY",
            "BROPG",
            "BBBRO",
        });
        board->boxCount = 3;
        Dot& box = Obstacle(*board, 1, 1, TileKind::Box, DotType::Box, c.layers);
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        Pass(*board);
        EXPECT_EQ(box.breakableCount, c.layersLeft);
        EXPECT_TRUE(InList(board->currentDots, box.gameObject()));
        EXPECT_EQ(GoalsOf(goals, Missiontype::Box), 0);
        ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// The match lies below the lock, yet the side that opens is T: "TL" becomes "L". One letter goes
// for the one hit, and while a letter is left the piece keeps the Lock kind and its place on the
// board.
TEST_F(BoardDamageTest, AMatchOpensOneSideOfANeighbouringLock) {
    Board::Board* board = Ready(kRowUnderNeighbour);
    Dot* locked = PieceAt(*board, 1, 1);
    locked->MakeLock("TL", board->spaceEnum);
    ASSERT_EQ(locked->breakableCount, 1);
    Pass(*board);
    EXPECT_EQ(locked->lockType, "L");
    EXPECT_EQ(locked->tileKind, TileKind::Lock);
    EXPECT_TRUE(InList(board->currentDots, locked->gameObject()));
}

// Four direct hits on a red piece with two layers: the count goes 2, 1, 0, the third hit removes
// the piece, and the fourth changes nothing.
TEST_F(BoardDamageTest, BlastHitsPeelLayersOneAtATimeAndRemoveOnce) {
    Board::Board* board = Ready(kRowUnderNeighbour);
    // Falls from 5 to 4 over the whole test. A goal counted for a peeled layer or for the fourth
    // hit would leave a lower number.
    board->redCount = 5;
    Dot* iced = PieceAt(*board, 1, 1); // red
    Layer(*iced, 2);
    GameObject* object = iced->gameObject();
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);

    // A direct hit lands whatever the once-per-pass guard says.
    Hit(*board, {1, 1});
    EXPECT_EQ(iced->breakableCount, 1);
    Hit(*board, {1, 1});
    EXPECT_EQ(iced->breakableCount, 0);
    // Peeling the last layer isn't a removal: the piece is bare now, but it has raised no goal and
    // stays on the board.
    EXPECT_EQ(GoalsOf(goals, Missiontype::Red), 0);
    EXPECT_FALSE(object->isDestroyRequested());

    // Bare now: the third hit removes it; a fourth in the same frame finds it
    // already removed and counts nothing again.
    Hit(*board, {1, 1});
    Hit(*board, {1, 1});
    EXPECT_TRUE(object->isDestroyRequested());
    EXPECT_FALSE(InList(board->currentDots, object));
    EXPECT_EQ(GoalsOf(goals, Missiontype::Red), 1);
    EXPECT_EQ(board->redCount, 4);
}

// The once-per-pass guard limits damage from neighbouring matches, not direct hits. Every case
// spends the guard first and still expects the hit to peel or remove.
TEST_F(BoardDamageTest, ABlastOnAnObstacleLandsWhateverThePassGuardSays) {
    const struct {
        const char* name;
        TileKind kind;
        DotType type;
        int layers;
        bool removed;
        Missiontype goal;
        int goals;
    } cases[] = {
        {"bare box: counted and removed", TileKind::Box, DotType::Box, 0, true, Missiontype::Box, 1},
        {"box with a layer: peeled, guard spent or not", TileKind::Box, DotType::Box, 2, false, Missiontype::Box, 0},
        {"special box: counted and removed", TileKind::SpecialBox, DotType::SpecialBox, 0, true,
         Missiontype::SpecialBox, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kRowUnderNeighbour);
        // Two of each, so removing one obstacle doesn't meet either goal.
        board->boxCount = board->specialBoxCount = 2;
        Dot& obstacle = Obstacle(*board, 1, 1, c.kind, c.type, c.layers);
        obstacle._isDotDamageble = false; // a neighbouring match already hit it this pass
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        Hit(*board, {1, 1});
        EXPECT_EQ(obstacle.gameObject()->isDestroyRequested(), c.removed);
        EXPECT_EQ(GoalsOf(goals, c.goal), c.goals);
        if (c.removed) {
            EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Dot);
            EXPECT_FALSE(InList(board->currentDots, obstacle.gameObject()));
        } else {
            // The layered box goes from 2 to 1, and its cell keeps the obstacle's kind because the
            // box still stands there.
            EXPECT_EQ(obstacle.breakableCount, c.layers - 1);
            EXPECT_EQ(board->spaceEnum(1, 1), c.kind);
        }
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Collectibles follow hits, not removals. Two hits on a bare red dot in one frame give 2 although
// the dot is removed once, and a hit that only takes a layer off gives 1 although the dot stays.
TEST_F(BoardDamageTest, EveryHitOnARedDotAddsACollectibleFromLevelTwentyFive) {
    const struct {
        const char* name;
        int level;
        int layers;
        int hits;
        int collected;
    } cases[] = {
        {"level 24: none", 24, 0, 1, 0},
        {"level 25, bare dot hit twice in a frame", 25, 0, 2, 2},
        {"level 25, a hit that only peels ice", 25, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kRowUnderNeighbour, c.level);
        if (c.layers > 0) Layer(*PieceAt(*board, 1, 1), c.layers);
        for (int i = 0; i < c.hits; ++i) Hit(*board, {1, 1});
        // Read straight after the hits with no frame in between, so the number holds just what the
        // hits themselves added.
        EXPECT_EQ(Inside(board)._stableCount, c.collected);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Checks two separate answers for a cell: whether a blast may pass through it, and whether a hit
// removes its piece. They differ only for a piece already leaving, which lets the blast through
// but isn't removed again.
TEST_F(BoardDamageTest, CellsThatStopABlastAreLeftAlone) {
    const struct {
        const char* name;
        Vector2Int cell;
        // Some setups change the kind of the cell and others that of the piece, since either can
        // stop a blast.
        std::function<void(Board::Board&)> make;
        bool pathOpen;
        bool removed;
    } cases[] = {
        {"a plain dot", {2, 2}, {}, true, true},
        {"left of the board", {-1, 2}, {}, false, false},
        {"above the board", {2, 5}, {}, false, false},
        {"a wall cell", {2, 2}, [](Board::Board& b) { b.spaceEnum(2, 2) = TileKind::Wall; }, false, false},
        {"a basket cell", {2, 2}, [](Board::Board& b) { b.spaceEnum(2, 2) = TileKind::Basket; }, false, false},
        {"a letter basket cell", {2, 2}, [](Board::Board& b) { b.spaceEnum(2, 2) = TileKind::LetterBasket; },
         false, false},
        {"a generator cell", {2, 2}, [](Board::Board& b) { b.spaceEnum(2, 2) = TileKind::Generator; }, false,
         false},
        {"a toy", {2, 2}, [](Board::Board& b) { PieceAt(b, 2, 2)->tileKind = TileKind::Toy; }, false, false},
        {"a letter", {2, 2}, [](Board::Board& b) { PieceAt(b, 2, 2)->tileKind = TileKind::Letter; }, false,
         false},
        {"a piece already leaving", {2, 2}, [](Board::Board& b) { PieceAt(b, 2, 2)->isExp = true; }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kRowUnderNeighbour);
        // Rows with an empty setup hold an empty std::function, and calling one would throw.
        if (c.make) c.make(*board);
        // Stays the piece at (2,2) even when the hit goes off the board. Those rows then show that
        // a cell at x = -1 or y = 5, just outside the 0 to 4 range, removes neither this piece nor
        // any other.
        GameObject* target = board->matchArray(2, 2).get();
        // Asked before the hit, because the hit may remove the piece the answer depends on.
        EXPECT_EQ(Inside(board).CheckBombPathExist(c.cell), c.pathOpen);
        Hit(*board, c.cell);
        EXPECT_EQ(target->isDestroyRequested(), c.removed);
        // A 5 by 5 board starts with 25 pieces, so one removal leaves 24. The total would also
        // show a wrong piece being taken.
        EXPECT_EQ(board->currentDots.size(), c.removed ? 24u : 25u);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// The hit lands on (1,0), just below a bare box at (1,1). The piece that was hit goes in both
// runs, while the box goes, and boxCount drops from 2 to 1, only when `isBox` is true; the flag
// therefore doubles as the expected result.
TEST_F(BoardDamageTest, OnlyAHitThatDamagesNeighboursReachesTheBoxBeside) {
    // Rockets and bombs hit one cell; matched dots and big-bomb hits also hit
    // the cell's neighbours.
    for (const bool isBox : {false, true}) {
        SCOPED_TRACE(isBox ? "neighbour-damaging hit" : "plain blast");
        Board::Board* board = Ready(kRowUnderNeighbour);
        board->boxCount = 2;
        Dot& box = Obstacle(*board, 1, 1, TileKind::Box, DotType::Box, 0);
        Inside(board).SetNeighBours(true);
        Hit(*board, {1, 0}, isBox);
        EXPECT_TRUE(PieceAt(*board, 1, 0)->gameObject()->isDestroyRequested());
        EXPECT_EQ(box.gameObject()->isDestroyRequested(), isBox);
        EXPECT_EQ(board->boxCount, isBox ? 1 : 2);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardDamageTest, ABlastReachesTheTopRowsOfATallBoard) {
    // 7 wide and 9 tall: rows 7 and 8 are on the board.
    std::vector<std::string> rows(9, "GOPYRBG");
    // Shifts each row one letter further than the row above it; without this every column would be
    // a single colour. The remainder keeps the shift inside the seven letters: row 8 shifts by 1,
    // where 8 would run past the end of the string.
    for (std::size_t r = 0; r < rows.size(); ++r) std::rotate(rows[r].begin(), rows[r].begin() + r % 7, rows[r].end());
    Board::Board* board = Ready(rows);
    // Rows count from the bottom, so y = 8 is the first string in the list, and (6,8) is the far
    // corner of the board.
    for (const Vector2Int cell : {Vector2Int{3, 7}, Vector2Int{6, 8}}) {
        GameObject* target = board->matchArray(cell.x, cell.y).get();
        Hit(*board, cell);
        EXPECT_TRUE(target->isDestroyRequested()) << "(" << cell.x << "," << cell.y << ")";
    }
}

// The board adds one step to a running delay for each egg or generator hit. Two eggs give 0.02 in
// an ordinary blast and 0.002 in the big bomb pair; two generators give 0.02 in both, as the merge
// shortens only the egg step.
TEST_F(BoardDamageTest, EggsAndGeneratorsReactOneAfterAnother) {
    const struct {
        const char* name;
        SpecialBombType merge;
        float eggStep;
    } cases[] = {
        {"a bomb's blast", SpecialBombType::Null, 0.01f},
        {"the big bomb + big bomb blast", SpecialBombType::BigBombPlus, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kRowUnderNeighbour);
        // Must be set before the hits, because the egg delay grows by the step of the current
        // merge as each hit lands.
        Inside(board).specialBombType = c.merge;
        Obstacle(*board, 0, 3, TileKind::Egg, DotType::Egg, 0);
        Obstacle(*board, 1, 3, TileKind::Egg, DotType::Egg, 0);
        board->spaceEnum(0, 3) = board->spaceEnum(1, 3) = TileKind::Dot; // eggs stand on plain cells
        Obstacle(*board, 3, 3, TileKind::Generator, DotType::Generator, 0);
        Obstacle(*board, 4, 3, TileKind::Generator, DotType::Generator, 0);
        // Sweeps the whole row, so the plain piece at (2,3) is hit as well. It adds to neither
        // delay.
        for (int x = 0; x < 5; ++x) Hit(*board, {x, 3});
        EXPECT_NEAR(Inside(board)._seaBallDelay, 2 * c.eggStep, 1e-6);
        EXPECT_NEAR(Inside(board)._generateWashMachineDelay, 0.02f, 1e-6);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Calls the clean-up of a merge directly on two listed cells. Both pieces leave the board's list
// and are marked for destruction, the list of cells is emptied so the pair can't be handled twice,
// and one bubble event is raised per cell in list order.
TEST_F(BoardDamageTest, AMergedPairLeavesWhenTheRefillBegins) {
    Board::Board* board = Ready(kRowUnderNeighbour);
    GameObject* tapped = board->matchArray(3, 3).get();
    GameObject* partner = board->matchArray(3, 4).get();
    Inside(board).checkBombList = {{3, 3}, {3, 4}};
    EventSpy<Board::Board::GameCleanBubbleIfSizeMatches> bubbles(Board::Board::OnCleanBubbleIfSizeMatches);
    Inside(board).DestroyMergebomb();
    EXPECT_TRUE(tapped->isDestroyRequested());
    EXPECT_TRUE(partner->isDestroyRequested());
    EXPECT_FALSE(InList(board->currentDots, tapped));
    EXPECT_FALSE(InList(board->currentDots, partner));
    EXPECT_TRUE(Inside(board).checkBombList.empty());
    // An assertion, not an expectation, since the next lines index the first two calls.
    ASSERT_EQ(bubbles.count(), 2u);
    EXPECT_EQ(bubbles.calls()[0], std::make_tuple(3, 3));
    EXPECT_EQ(bubbles.calls()[1], std::make_tuple(3, 4));
}

} // namespace
} // namespace Ostrel::Testing
