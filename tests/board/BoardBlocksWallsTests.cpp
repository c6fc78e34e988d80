// Blocks and walls on a built board: a block draws its stones in its row's
// order, goes with its first hit and counts once however often it is hit in
// a frame; pressing a wall frees every wall cell for the slide and takes the
// slide's axis from the first two walls of the board.

#include "board/BoardFixture.h"
#include "events/MissionManagerEvents.h"
#include "pieces/Block.h"
#include "pieces/SmartDrop.h"
#include "pieces/Wall.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::GameType;
using Enums::Missiontype;
using Enums::TileKind;
using Enums::WallDirection;
using Platform::GameObject;
using Platform::Vector2Int;

class BoardBlocksWallsTest : public BoardTest {
protected:
    BoardBlocksWallsTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    static std::vector<int> Orders(const Block& block) {
        std::vector<int> orders;
        for (const auto& renderer : block.sprites) orders.push_back(renderer->sortingOrder());
        return orders;
    }

    void Close(Board::Board* board) {
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
};

// ---- Blocks -------------------------------------------------------------------------------

TEST_F(BoardBlocksWallsTest, ABlockDrawsItsStonesInItsRowsOrder) {
    Board::Board* board = BuildBoard(LevelFrom({
        "qRGY",
        "GOBR",
        "YPqP",
        "qGOB",
    }));
    auto* top = PieceAt(*board, 0, 3)->GetComponent<Block>();
    auto* middle = PieceAt(*board, 2, 1)->GetComponent<Block>();
    auto* bottom = PieceAt(*board, 0, 0)->GetComponent<Block>();
    ASSERT_TRUE(top && middle && bottom);
    ASSERT_EQ(top->sLayers, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Orders(*top), (std::vector<int>{31, 33, 35}));
    EXPECT_EQ(Orders(*middle), (std::vector<int>{11, 13, 15}));
    EXPECT_EQ(Orders(*bottom), (std::vector<int>{1, 3, 5}));
    // The grid keeps the block's cell an ordinary one: the block itself is
    // what the board treats as fixed.
    EXPECT_EQ(board->spaceEnum(2, 1), TileKind::Dot);

    // Each block answers only for its own object.
    Board::Board::OnBlockMonsterSpriteLayer.raise(middle->gameObject(), 7);
    EXPECT_EQ(Orders(*middle), (std::vector<int>{71, 73, 75}));
    EXPECT_EQ(Orders(*top), (std::vector<int>{31, 33, 35}));
}

// The blue group (0,0) (1,0) (2,0) (0,1) touches the block at (1,1) twice.
const std::vector<std::string> kGroupAroundBlock = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "BqOPG",
    "BBBRO",
};

TEST_F(BoardBlocksWallsTest, ABlockHitByANeighbouringMatchIsCountedAndRemovedAtOnceWithItsEffectLeftBehind) {
    Board::Board* board = BuildPlaying(kGroupAroundBlock);
    board->blockMonsterCount = 3;
    Dot* block = PieceAt(*board, 1, 1);
    ASSERT_NE(block->GetComponent<Block>(), nullptr);
    GameObject* object = block->gameObject();
    Platform::ParticleSystem* effect = block->dotMatchVFX.get();
    ASSERT_NE(effect, nullptr);
    EventSpy<MissionSystem::MissionManagerEvents::GameLevelMissionInfo> goals(
        MissionSystem::MissionManagerEvents::onLevelMissionInfo);
    EventSpy<Board::Board::GameCheckBlockMonster> reports(Board::Board::OnCheckBlockMonster);

    board->gameType = GameType::Play;
    Inside(board).AutomaticMatch(false);

    // Two matched neighbours, one report.
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(reports.last()).x, 1.0f);
    EXPECT_FLOAT_EQ(std::get<0>(reports.last()).y, 1.0f);
    ASSERT_EQ(goals.count(), 1u);
    EXPECT_EQ(std::get<1>(goals.last()), Missiontype::BlockMonster);
    EXPECT_EQ(board->blockMonsterCount, 2);
    EXPECT_TRUE(object->isDestroyRequested());
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Dot);
    // The effect plays where the block stood, no longer under it.
    EXPECT_EQ(effect->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(effect->transform()->position().x, 1.0f);
    EXPECT_TRUE(effect->isPlaying());
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
}

TEST_F(BoardBlocksWallsTest, ABlockHitTwiceInOneFrameCountsOnce) {
    // A blast on a block that a match removed in the same frame, and two
    // blasts on a block: one report each time.
    const struct {
        const char* name;
        bool matchFirst;
    } cases[] = {{"match, then a blast", true}, {"two blasts", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = BuildPlaying(kGroupAroundBlock);
        board->blockMonsterCount = 3;
        EventSpy<Board::Board::GameCheckBlockMonster> reports(Board::Board::OnCheckBlockMonster);
        if (c.matchFirst) {
            board->gameType = GameType::Play;
            Inside(board).AutomaticMatch(false);
        } else {
            Inside(board).ActionDot({1, 1}, false);
        }
        Inside(board).ActionDot({1, 1}, false);
        EXPECT_EQ(reports.count(), 1u);
        EXPECT_EQ(board->blockMonsterCount, 2);
        if (c.matchFirst) ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
        Close(board);
    }
}

TEST_F(BoardBlocksWallsTest, BlocksSideBySideNeverMatchEachOther) {
    Board::Board* board = BuildPlaying({
        "GOPYR",
        "RYGOP",
        "OqqqY",
        "YROPG",
        "BRBRO",
    });
    board->blockMonsterCount = 3;
    EventSpy<Board::Board::GameCheckBlockMonster> reports(Board::Board::OnCheckBlockMonster);
    board->gameType = GameType::Play;
    Inside(board).AutomaticMatch(false);
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
    EXPECT_EQ(reports.count(), 0u);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(PieceAt(*board, x, 2)->tileKind, TileKind::Block) << x;
}

// ---- Walls --------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    std::vector<std::string> rows;
    WallDirection direction;
};

void PrintTo(const WallCase& c, std::ostream* out) { *out << c.name; }

class WallDirectionTest : public BoardBlocksWallsTest, public ::testing::WithParamInterface<WallCase> {};

// Whichever wall is pressed, every wall marks all wall cells free, and the
// axis is that of the first two walls in the board's scan (columns from
// the left, rows from the bottom); the end of the press marks them again.
TEST_P(WallDirectionTest, PressingAnyWallFreesEveryWallCellAndTakesTheAxisOfTheFirstTwo) {
    const WallCase& c = GetParam();
    Board::Board* board = BuildBoard(LevelFrom(c.rows));
    std::vector<Vector2Int> walls;
    for (int x = 0; x < board->levelWidth(); ++x) {
        for (int y = 0; y < board->levelHeight(); ++y) {
            if (board->spaceEnum(x, y) == TileKind::Wall) walls.push_back({x, y});
        }
    }
    ASSERT_FALSE(walls.empty());
    for (const Vector2Int pressed : walls) {
        SCOPED_TRACE("pressed " + std::to_string(pressed.x) + "," + std::to_string(pressed.y));
        Inside(board).firstDot = PieceAt(*board, pressed.x, pressed.y);
        Inside(board).GetCheckWall(true);
        EXPECT_EQ(Inside(board).wallDirection, c.direction);
        for (const Vector2Int cell : walls) EXPECT_EQ(board->spaceEnum(cell.x, cell.y), TileKind::Dot);
        auto* wall = PieceAt(*board, pressed.x, pressed.y)->GetComponent<Wall>();
        ASSERT_EQ(wall->otherWalls.size(), walls.size());
        EXPECT_EQ(wall->otherWalls.front().get(), board->matchArray(walls[0].x, walls[0].y).get());

        Inside(board).GetCheckWall(false);
        EXPECT_EQ(Inside(board).wallDirection, WallDirection::Null);
        for (const Vector2Int cell : walls) EXPECT_EQ(board->spaceEnum(cell.x, cell.y), TileKind::Wall);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WallDirectionTest,
                         ::testing::Values(WallCase{"OneColumn", {"GwRY", "GwRY", "YPOB"}, WallDirection::Vertical},
                                           WallCase{"OneRow", {"GOPY", "RwwB", "YPOB"}, WallDirection::Horizontal},
                                           WallCase{"Diagonal", {"GwRY", "wOPB", "YPOB"}, WallDirection::Null},
                                           WallCase{"Alone", {"GORY", "RwPB", "YPOB"}, WallDirection::Null},
                                           // The first two share column 1; the
                                           // third, off that line, changes nothing.
                                           WallCase{"ThirdOffTheLine", {"GwRw", "RwPB", "YPOB"},
                                                    WallDirection::Vertical},
                                           // (0,2) and (1,0) come first in the
                                           // scan, though (0,2) and (2,2) share a row.
                                           WallCase{"ScanOrderDecides", {"wORw", "ROPB", "YwOB"}, WallDirection::Null}),
                         CaseNames(&WallCase::name));

TEST_F(BoardBlocksWallsTest, APressOnAPlainDotLeavesTheWallsAndTheAxisAlone) {
    Board::Board* board = BuildBoard(LevelFrom({"GwRY", "GwRY", "YPOB"}));
    Inside(board).firstDot = PieceAt(*board, 0, 1);
    Inside(board).GetCheckWall(true);
    EXPECT_EQ(Inside(board).wallDirection, WallDirection::Null);
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Wall);
    EXPECT_EQ(board->spaceEnum(1, 2), TileKind::Wall);
}

} // namespace
} // namespace Ostrel::Testing
