// Building a level: tiles, pieces, holes, masks, goals, framing and the start
// schedule.

#include "backend/UserActivity.h"
#include "backend/UserManager.h"
#include "board/BoardFixture.h"
#include "board/Border.h"
#include "board/Tile.h"
#include "events/BoosterManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "foundation/CameraManager.h"
#include "foundation/SoundManager.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <array>

#include <set>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::Missiontype;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector3;
using UserInterface::UIManager;

// Every row is the same string, so the top-down order of level text does not matter here. The
// casts turn the int sizes into the unsigned ones the containers take, so neither width nor height
// may be negative: it would wrap to a huge length and the constructor would throw.
std::vector<std::string> fullRows(int width, int height, char cell = '?') {
    return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), cell));
}

// Looks at direct children only and returns the first one with the name, or null when none has it.
// With duplicates the earliest child wins.
GameObject* childNamed(GameObject* parent, const std::string& name) {
    for (GameObject* child : parent->children()) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

// Adds nothing to BoardTest, but its own type gives these tests their own suite name. GoogleTest
// requires all tests of one suite to use the same fixture class.
class BoardBuildTest : public BoardTest {};

TEST_F(BoardBuildTest, ANineByNineLevelGetsEightyOneNamedTilesAndPieces) {
    Board* board = BuildBoard(LevelFrom(fullRows(9, 9)));
    // The two holders are found by position, not by name: the board must create the tile holder as
    // its first child and the piece holder as its second. Another child put in front of them would
    // shift both indexes.
    GameObject* tiles = board->gameObject()->children()[0];
    GameObject* pieces = board->gameObject()->children()[1];
    EXPECT_EQ(tiles->children().size(), 81u);
    EXPECT_EQ(pieces->children().size(), 81u);
    EXPECT_EQ(board->currentDots.size(), 81u);
    // First and last child together pin the build order at both ends: (0,0) is made first and
    // (8,8) last.
    EXPECT_EQ(tiles->children().front()->name(), "TileA(0,0)");
    EXPECT_EQ(tiles->children().back()->name(), "TileA(8,8)");
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            ASSERT_TRUE(board->allTilesA(x, y));
            EXPECT_EQ(board->allTilesA(x, y)->name(), "TileA(" + std::to_string(x) + "," + std::to_string(y) + ")");
            ASSERT_TRUE(board->tileArray(x, y));
            EXPECT_EQ(board->tileArray(x, y)->width, x);
            EXPECT_EQ(board->tileArray(x, y)->height, y);
            EXPECT_EQ(board->tileArray(x, y)->board.get(), board);
            Dot* piece = PieceAt(*board, x, y);
            ASSERT_TRUE(piece);
            // The cells are random, so the colour is not known in advance. The expected name is
            // built from the piece's own dotType, for example a red piece at (2,5) must be called
            // Red(2,5).
            EXPECT_EQ(piece->gameObject()->name(),
                      std::string(Board::DotTypeName(piece->dotType)) + "(" + std::to_string(x) + "," +
                          std::to_string(y) + ")");
            EXPECT_EQ(board->spaceEnum(x, y), TileKind::Dot);
            EXPECT_FALSE(board->spaceArray(x, y));
        }
    }
    // The grids: pieces, kinds and holes with the waiting rows, tiles without.
    EXPECT_EQ(board->matchArray.height(), 28);
    // Rows 0 to 8 are the board and rows 9 to 27 are the 19 waiting above it. Code that scans a
    // grid by its own height therefore goes past the visible board, while tileArray ends with it.
    EXPECT_EQ(board->spaceEnum.height(), 28);
    EXPECT_EQ(board->spaceArray.height(), 28);
    EXPECT_EQ(board->tileArray.height(), 9);
    // Only the four masks around the board: no hole masks.
    EXPECT_EQ(maskHolder->children().size(), 4u);
    EXPECT_EQ(tileHolder->transform()->position(), (Vector3{0, 0, 10}));
}

TEST_F(BoardBuildTest, TheMasksAroundTheBoardEndAtItsEdgesOnEverySize) {
    struct Expected {
        const char* name;
        Vector3 position;
        Vector3 scale;
    };
    // An odd square board keeps the designed places.
    BuildBoard(LevelFrom(fullRows(9, 9)));
    // Position is a mask's centre and scale its full size. The top mask reaches down to 13 - 9 / 2
    // = 8.5, the upper edge of row 8, and the bottom one up to -5 + 9 / 2 = -0.5, the lower edge
    // of row 0.
    const Expected nine[] = {{"top", {4, 13, 0}, {14, 9, 0}}, {"bottom", {4, -5, 0}, {14, 9, 0}},
                             {"left", {13, 4, 0}, {9, 9, 0}}, {"right", {-5, 4, 0}, {9, 9, 0}}};
    for (const Expected& e : nine) {
        GameObject* mask = childNamed(maskHolder, e.name);
        ASSERT_TRUE(mask) << e.name;
        EXPECT_EQ(mask->transform()->position(), e.position) << e.name;
        EXPECT_EQ(mask->transform()->localScale(), e.scale) << e.name;
        EXPECT_TRUE(mask->CompareTag("Mask"));
    }
    // On every size each edge mask ends at its edge: it covers nothing of
    // the board and leaves no gap beside it.
    const std::pair<int, int> sizes[] = {{9, 9}, {7, 8}, {8, 8}, {8, 10}, {16, 9}, {7, 20}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        BuildBoard(LevelFrom(fullRows(w, h)));
        // Turns centre and size into edges, in the order min x, min y, max x, max y, so index 0 is
        // the left edge, 1 the lower, 2 the right and 3 the upper. The checks below rely on that
        // order.
        auto rect = [&](const char* name) {
            GameObject* mask = childNamed(maskHolder, name);
            Vector3 p = mask->transform()->position(), s = mask->transform()->localScale();
            return std::array<float, 4>{p.x - s.x / 2, p.y - s.y / 2, p.x + s.x / 2, p.y + s.y / 2};
        };
        // A cell is one unit wide and centred on its whole-number position, so the board runs from
        // -0.5 to size - 0.5. A 7 x 8 board ends at 6.5 on the right and 7.5 at the top.
        const float left = -0.5f, bottom = -0.5f, right = w - 0.5f, top = h - 0.5f;
        EXPECT_FLOAT_EQ(rect("top")[1], top);
        // The top and bottom masks may reach past the sides, which also covers the corners. Only
        // their edge facing the board has to be exact.
        EXPECT_LE(rect("top")[0], left);
        EXPECT_GE(rect("top")[2], right);
        EXPECT_FLOAT_EQ(rect("bottom")[3], bottom);
        EXPECT_LE(rect("bottom")[0], left);
        EXPECT_GE(rect("bottom")[2], right);
        EXPECT_FLOAT_EQ(rect("left")[0], right) << "\"left\" lies right of the board";
        EXPECT_FLOAT_EQ(rect("left")[1], bottom);
        EXPECT_FLOAT_EQ(rect("left")[3], top);
        // The mask called right covers the side left of the board. On the 9 x 9 board its inner
        // edge is -5 + 9 / 2 = -0.5, where column 0 begins.
        EXPECT_FLOAT_EQ(rect("right")[2], left);
        EXPECT_FLOAT_EQ(rect("right")[1], bottom);
        EXPECT_FLOAT_EQ(rect("right")[3], top);
    }
}

TEST_F(BoardBuildTest, AHoleHasNoTileNoPieceAndAMaskOfItsOwn) {
    // Row 3 from the bottom of a 5-high level is its second text row.
    Board* board = BuildBoard(LevelFrom({"?????", "??.??", "?????", "?????", "?????"}));
    EXPECT_FALSE(board->allTilesA(2, 3));
    EXPECT_FALSE(board->tileArray(2, 3));
    EXPECT_FALSE(board->matchArray(2, 3));
    EXPECT_EQ(board->spaceEnum(2, 3), TileKind::blank);
    EXPECT_TRUE(board->spaceArray(2, 3));
    EXPECT_TRUE(board->IsBlank(2, 3));
    // 5 x 5 cells less the one hole gives 24 pieces. A hole gets no piece at all, unlike an empty
    // cell, which still holds one.
    EXPECT_EQ(board->currentDots.size(), 24u);
    // Hole masks are picked out by not having one of the four edge names, so the test does not
    // depend on what a hole mask is called.
    std::vector<GameObject*> holeMasks;
    for (GameObject* mask : maskHolder->children()) {
        const std::string& name = mask->name();
        if (name != "top" && name != "bottom" && name != "left" && name != "right") holeMasks.push_back(mask);
    }
    ASSERT_EQ(holeMasks.size(), 1u);
    EXPECT_EQ(holeMasks[0]->transform()->position(), (Vector3{2, 3, 0}));
    // The waiting rows above the board are never holes.
    for (int y = 5; y < board->spaceArray.height(); ++y) EXPECT_FALSE(board->spaceArray(2, y));
}

TEST_F(BoardBuildTest, APuzzleLevelLaysItsTilesAsACheckerboard) {
    // Tiles are told apart by the sprite they share with their template. The check that the two
    // template sprites differ comes first, because with equal sprites the pattern test would pass
    // on any layout.
    auto spriteOf = [](GameObject* object) { return object->GetComponent<Platform::SpriteRenderer>()->sprite(); };
    auto light = spriteOf(Platform::ObjectTemplates::Get("SquareTile1"));
    auto dark = spriteOf(Platform::ObjectTemplates::Get("SquareTile2"));
    ASSERT_NE(light, dark);
    for (bool puzzle : {false, true}) {
        SCOPED_TRACE(puzzle ? "puzzle level" : "normal level");
        auto level = LevelFrom({"GBYR", "YGRB", "BYGR"});
        level->isPuzzleLevel = puzzle;
        Board* board = BuildBoard(level);
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 3; ++y) {
                // The parity of x + y alternates along rows and columns: (0,0) is even and light,
                // (1,0) and (0,1) are odd and dark, (1,1) is light again. On a normal level the
                // odd cells stay light too.
                const bool odd = (x + y) % 2 == 1;
                EXPECT_EQ(spriteOf(board->allTilesA(x, y).get()), puzzle && odd ? dark : light) << x << "," << y;
            }
        }
        // Designed cells keep their colours.
        EXPECT_EQ(PieceAt(*board, 0, 2)->dotType, DotType::Green);
        // Level text runs from the top down, so y = 2 is the first string and y = 0 the last.
        // (0,2) reads the G that starts GBYR, and (3,0) the R that ends BYGR.
        EXPECT_EQ(PieceAt(*board, 3, 0)->dotType, DotType::Red);
    }
}

TEST_F(BoardBuildTest, TheColourSetLeavesEmptyDotOutAndRandomCellsDrawFromIt) {
    auto level = LevelFrom(fullRows(8, 8), 1, {"Red", "EmptyDot", "Yellow", "Blue", "EmptyDot", "Green"});
    Board* board = BuildBoard(level);
    // Six names less the two EmptyDot entries leave four colours, and the check below also wants
    // them in the level's order with no gaps.
    ASSERT_EQ(board->dots.size(), 4u);
    EXPECT_EQ(board->boardDotTypes,
              (std::vector<DotType>{DotType::Red, DotType::Yellow, DotType::Blue, DotType::Green}));
    // Comparing whole sets checks two things: no piece has a colour outside the level's set, and
    // each of the four turns up. With 64 even draws a given colour is missing about once in a
    // hundred million builds, so the second check does not fail by chance.
    std::set<DotType> seen;
    for (const auto& entry : board->currentDots) seen.insert(entry->GetComponent<Dot>()->dotType);
    EXPECT_EQ(seen, (std::set<DotType>{DotType::Red, DotType::Yellow, DotType::Blue, DotType::Green}));
}

TEST_F(BoardBuildTest, AnEmptyCellStartsEmptyAndKeepsItsTile) {
    // The E stands in the top row, so its cell is (1,1). Such a cell has a piece of kind Empty
    // with no colour and is not a hole, so pieces can be looked up there without a null.
    Board* board = BuildBoard(LevelFrom({"BEB", "GGG"}));
    Dot* empty = PieceAt(*board, 1, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->tileKind, TileKind::Empty);
    EXPECT_EQ(empty->dotType, DotType::None);
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Empty);
    EXPECT_TRUE(board->allTilesA(1, 1));
    EXPECT_FALSE(board->spaceArray(1, 1));
}

TEST_F(BoardBuildTest, GoalsAreAnnouncedGreenBeforeRedWithTheirStartingCounts) {
    auto level = LevelFrom(fullRows(5, 5));
    level->blueCount = 10;
    level->redCount = 5;
    level->greenCount = 3;
    level->glassCount = 2;
    level->monsterCount = 4;
    // Both spies must exist before BuildBoard, because the goals are announced while the board is
    // being built.
    EventSpy missions(MissionSystem::MissionManagerEvents::onMission);
    EventSpy counts(MissionSystem::MissionManagerEvents::onLevelMission);
    Board* board = BuildBoard(level);
    ASSERT_EQ(missions.count(), 1u);
    EXPECT_EQ(std::get<0>(missions.last()), 5);
    // The order is fixed by the game and not by the level's fields, where red is set before green
    // here. glassCount is announced as Bubble and monsterCount as MonsterBlue.
    EXPECT_EQ(std::get<1>(missions.last()), (std::vector<Missiontype>{Missiontype::Blue, Missiontype::Green,
                                                                       Missiontype::Red, Missiontype::Bubble,
                                                                       Missiontype::MonsterBlue}));
    ASSERT_EQ(counts.count(), 1u);
    // The counts are read by their place in the event's argument list, so inserting an argument
    // shifts the indexes used here.
    const auto& c = counts.last();
    EXPECT_EQ(std::get<0>(c), 10); // blue
    EXPECT_EQ(std::get<1>(c), 3);  // green
    EXPECT_EQ(std::get<2>(c), 5);  // red
    EXPECT_EQ(std::get<15>(c), 2); // bubble
    EXPECT_EQ(std::get<18>(c), 4); // monster
    EXPECT_EQ(board->monsterBlueCount, 4);
    EXPECT_EQ(board->greenCount, 3);
}

TEST_F(BoardBuildTest, PositionsTakeTheNearestCellWithHalvesToEven) {
    struct Case {
        Vector3 position;
        Board::Vector2Int cell;
    };
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, 1.5 gives 2, and both 0.5 and
    // -0.5 give 0. Rounding halves away from zero would give 3 for 2.5 and -1 for -0.5, a cell off
    // the board.
    const Case cases[] = {
        {{2.5f, 3.5f, 0}, {2, 4}}, {{-0.5f, 0, 0}, {0, 0}},   {{1.5f, 0.5f, 0}, {2, 0}},
        {{3.49f, 2.51f, 0}, {3, 3}}, {{4, 1, 0}, {4, 1}},     {{0.5f, -0.4f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const auto cell = Board::CellOf(c.position);
        EXPECT_EQ(cell, c.cell) << c.position.x << "," << c.position.y;
    }
}

TEST_F(BoardBuildTest, AlignMatchArrayPlacesPiecesByPositionAndLeavesHolesOut) {
    Board* board = BuildBoard(LevelFrom({"B.G", "YRB"}));
    GameObject* yellow = board->matchArray(0, 0).get();
    GameObject* blue = board->matchArray(0, 1).get();
    GameObject* corner = board->matchArray(2, 0).get();
    ASSERT_TRUE(yellow && blue && corner);
    yellow->transform()->setPosition(Vector3{2.5f, 0.4f, 0}); // half to even: column 2
    corner->transform()->setPosition(Vector3{-0.5f, 0, 0});   // half to even: column 0
    blue->transform()->setPosition(Vector3{1.0f, 1.0f, 0});   // onto the hole
    // Yellow and corner trade places and blue moves onto the hole at (1,1). The grid therefore has
    // to be made anew from positions: no piece may be lost in the trade, and blue's old entry at
    // (0,1) must not survive. Pieces are renamed to their new cell as well.
    Inside(board).AlignMatchArray(false, false);
    EXPECT_EQ(board->matchArray(2, 0).get(), yellow);
    EXPECT_EQ(yellow->name(), "Yellow(2,0)");
    EXPECT_EQ(board->matchArray(0, 0).get(), corner);
    EXPECT_EQ(corner->name(), "Blue(0,0)");
    EXPECT_FALSE(board->matchArray(1, 1)); // a piece on a hole is left out
    EXPECT_FALSE(board->matchArray(0, 1));
}

TEST_F(BoardBuildTest, TheStartFramesTheCameraAndOpensTheGameMenu) {
    auto level = LevelFrom(fullRows(7, 7), 3);
    std::vector<Cam::LevelCamera> framings;
    // The framing is copied out of the pointer, so the later checks do not depend on how long it
    // stays valid. A null framing is passed over and not counted.
    Cam::CameraManager::OnSetGameSceneCamera.attach(this, [&](const Cam::LevelCamera* framing) {
        if (framing) framings.push_back(*framing);
    });
    EventSpy menu(UIManager::onGameMenu);
    EventSpy levelText(UIManager::OnStatusLevelText);
    EventSpy series(User::UserManager::OnUpdateWinLoseSeries);
    EventSpy details(Level::LevelManager::OnLoadLevelDetails);
    // The settings panel closing with the menu is what sets Wait.
    UIManager::onGameMenu.attach(this, [](bool) { Board::onCheckType.raise(GameType::Wait); });
    Board* board = BuildBoard(level);
    // The camera listener writes into a local vector, so both listeners are detached before the
    // first ASSERT, which returns from the test at once when it fails.
    UIManager::onGameMenu.detachAll(this);
    Cam::CameraManager::OnSetGameSceneCamera.detachAll(this);
    ASSERT_EQ(framings.size(), 1u); // the level's own camera values
    EXPECT_EQ(framings[0].camAnchor, level->camAnchor);
    EXPECT_EQ(framings[0].swCamY, level->swCamY);
    EXPECT_EQ(framings[0].height, level->height);
    EXPECT_EQ(menu.calls(), (std::vector<std::tuple<bool>>{{true}}));
    EXPECT_EQ(levelText.calls(), (std::vector<std::tuple<int>>{{3}}));
    EXPECT_EQ(series.count(), 1u);
    EXPECT_EQ(details.calls(), (std::vector<std::tuple<int>>{{3}}));
    EXPECT_EQ(board->gameType, GameType::Wait);
}

TEST_F(BoardBuildTest, NoMoveExistsUntilTheLevelDocumentsMoveCountArrives) {
    EventSpy moveText(UIManager::onMoveCountText);
    Board* board = BuildBoard(LevelFrom(fullRows(5, 5)));
    // Two seconds outlast the whole start schedule, whose last steps come at about one second, so
    // none of those steps may hand out moves.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(board->moveCount, 0);
    EXPECT_EQ(Board::OnGetMoveCount.raise(), 0);
    EXPECT_EQ(moveText.count(), 0u);
    Board::OnLoadMoveCount.raise(26);
    EXPECT_EQ(board->moveCount, 26);
    EXPECT_EQ(moveText.calls(), (std::vector<std::tuple<int>>{{26}}));
}

TEST_F(BoardBuildTest, TheStartStepsFollowAtTheirTimesInOrder) {
    std::vector<std::string> order;
    // Makes a listener that takes whatever arguments its event passes and records only the label.
    // The label is captured by value because note's parameter is gone once it returns, while order
    // is captured by reference and must outlive the listeners.
    auto note = [&](const char* what) { return [&order, what](auto&&...) { order.emplace_back(what); }; };
    UIManager::OnSetDuckEnableded.attach(this, note("duck"));
    Booster::BoosterManagerEvents::onCheckBooster.attach(this, note("booster"));
    UserInterface::TutorialManagerEvents::onTutorial.attach(this, note("tutorial"));
    Sound::SoundManager::onSFX.attach(this, note("music"));
    UserActivity::OnUpdateTwentyDayActivity.attach(this, note("activity"));
    ::Border::OnBorderClosePhysic.attach(this, note("borders"));
    UserActivity::OnUpdatePlayerPointsBasedOnTime.attach(this, note("points"));
    User::UserManager::OnInsertIntoGameSeries.attach(this, note("series"));
    UserActivity::OnDifficultyDecision.attach(this, note("decision"));
    EventSpy activity(UserActivity::OnUpdateTwentyDayActivity);
    EventSpy tutorial(UserInterface::TutorialManagerEvents::onTutorial);
    EventSpy series(User::UserManager::OnInsertIntoGameSeries);

    BuildBoard(LevelFrom(fullRows(5, 5), 4));
    // At 0.05 s a frame, each check falls one frame before or after a step's time, never on it. A
    // small rounding error in the summed frame times then cannot change the result.
    driver.setFrameSeconds(0.05);
    driver.advance(3); // 0.15 s
    EXPECT_TRUE(order.empty());
    driver.advance(2); // 0.25 s
    EXPECT_EQ(order, (std::vector<std::string>{"duck"}));
    driver.advance(4); // 0.45 s
    EXPECT_EQ(order.size(), 1u);
    driver.advance(2); // 0.55 s
    EXPECT_EQ(order, (std::vector<std::string>{"duck", "booster", "tutorial"}));
    driver.advance(8); // 0.95 s
    EXPECT_EQ(order.size(), 3u);
    driver.advance(2); // 1.05 s
    EXPECT_EQ(order, (std::vector<std::string>{"duck", "booster", "tutorial", "music", "activity", "activity",
                                               "borders", "points", "series", "decision"}));
    EXPECT_EQ(tutorial.calls(), (std::vector<std::tuple<int>>{{3}})); // level - 1
    // The activity event is raised twice in the same step, first with Play and then with Fail,
    // which is why its label stands twice in the order above.
    EXPECT_EQ(activity.calls(), (std::vector<std::tuple<GameStatus>>{{GameStatus::Play}, {GameStatus::Fail}}));
    EXPECT_EQ(series.calls(), (std::vector<std::tuple<int>>{{0}}));
    // Forty more frames are two further seconds, in which no step may repeat: the order must still
    // hold its ten entries.
    driver.advance(40);
    EXPECT_EQ(order.size(), 10u); // each step once

    // The listeners write into the local order and the events outlive the test, so each attach
    // above needs its detach here. A new step in the list needs both.
    for (auto* e : {&UIManager::OnSetDuckEnableded}) e->detachAll(this);
    Booster::BoosterManagerEvents::onCheckBooster.detachAll(this);
    UserInterface::TutorialManagerEvents::onTutorial.detachAll(this);
    Sound::SoundManager::onSFX.detachAll(this);
    UserActivity::OnUpdateTwentyDayActivity.detachAll(this);
    ::Border::OnBorderClosePhysic.detachAll(this);
    UserActivity::OnUpdatePlayerPointsBasedOnTime.detachAll(this);
    User::UserManager::OnInsertIntoGameSeries.detachAll(this);
    UserActivity::OnDifficultyDecision.detachAll(this);
}

TEST_F(BoardBuildTest, TheBoosterStepReopensInputOnlyWhenNoTurnIsResolving) {
    struct Case {
        bool lagBooster;
        bool turnRunning;
        GameType expected;
        std::size_t boosterRaises;
    };
    const Case cases[] = {
        {false, false, GameType::Wait, 1},
        // Fault mended: a turn resolving at 0.5 s kept its busy state.
        {false, true, GameType::Play, 1},
        // Late-booster levels place the boosters after the first turn.
        {true, false, GameType::Play, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lagBooster) + std::to_string(c.turnRunning));
        EventSpy booster(Booster::BoosterManagerEvents::onCheckBooster);
        auto level = LevelFrom(fullRows(5, 5));
        level->isLagBooster = c.lagBooster;
        Board* board = BuildBoard(level);
        // Starts from the busy state, so a change to Wait can only come from the booster step.
        board->gameType = GameType::Play;
        Inside(board)._isTurnRunning = c.turnRunning;
        // 0.6 s is past the booster step at about half a second but before the group at about one
        // second, so only the earlier steps can have acted.
        driver.advanceSeconds(0.6);
        EXPECT_EQ(board->gameType, c.expected);
        EXPECT_EQ(booster.count(), c.boosterRaises);
        // On a late-booster level nothing was raised, so there is no last call to read.
        if (c.boosterRaises) {
            EXPECT_EQ(std::get<2>(booster.last()).size(), 25u); // the live pieces
            EXPECT_EQ(std::get<3>(booster.last()), 5);
            EXPECT_EQ(std::get<4>(booster.last()), 5);
        }
        // The frame after Destroy lets the old board go before the next case builds its own.
        // Boards left alive would go on answering the shared events and could spoil the counts.
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardBuildTest, AGeneratorGoalStartsTheGeneratorsWithTheGameplay) {
    auto level = LevelFrom(fullRows(5, 5));
    level->generatorWashMachineCount = 3;
    EventSpy wash(Sound::SoundManager::OnGeneratorWashSFX);
    EventSpy init(Board::OnInitGenerator);
    BuildBoard(level);
    // The generators start with the last group of start steps, at about one second, so the run
    // must go a little beyond it.
    driver.advanceSeconds(1.1);
    EXPECT_EQ(wash.calls(), (std::vector<std::tuple<bool>>{{true}}));
    EXPECT_EQ(init.count(), 1u);
}

TEST_F(BoardBuildTest, NoLevelToPlayBuildsNothingAndReportsIt) {
    Board* board = BuildBoard(nullptr);
    EXPECT_EQ(log.count(Platform::LogType::Error, "no level asset"), 1);
    EXPECT_TRUE(board->currentDots.empty());
    EXPECT_EQ(board->gameType, GameType::Play); // no press can start
    driver.advanceSeconds(1.5);                  // and nothing scheduled runs on nothing
}

TEST_F(BoardBuildTest, ABubbleCellGivesItsTileTheLayers) {
    auto level = LevelFrom({"BBB", "GGG"});
    // A level's cells are reached by column first and then by row from the bottom, so this is the
    // cell at (1,1). The neighbour at (0,1) is checked below to show that the layers stay with
    // their own tile.
    level->column(1)[1].bubbleLevel = 2;
    Board* board = BuildBoard(level);
    EXPECT_EQ(board->tileArray(1, 1)->bubbleCount, 2);
    EXPECT_TRUE(board->tileArray(1, 1)->isBubble);
    EXPECT_FALSE(board->tileArray(0, 1)->isBubble);
}

} // namespace
} // namespace Ostrel::Testing
